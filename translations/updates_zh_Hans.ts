<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Updates are unavailable in this build.</source>
            <translation>此版本无法检查更新。</translation>
        </message>
        <message>
            <source>Unable to check for updates right now.</source>
            <translation>暂时无法检查更新。</translation>
        </message>
        <message>
            <source>Veltora Pro v%1$@ is available</source>
            <translation>Veltora Pro v%1$@ 已推出</translation>
        </message>
        <message>
            <source>A new version is ready to download.</source>
            <translation>新版本已可下载。</translation>
        </message>
        <message>
            <source>Download</source>
            <translation>下载</translation>
        </message>
        <message>
            <source>Later</source>
            <translation>稍后</translation>
        </message>
        <message>
            <source>Skip this version</source>
            <translation>跳过此版本</translation>
        </message>
    </context>
</TS>
