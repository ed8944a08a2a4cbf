<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ has not been configured yet, please fill it in "Settings".</source>
            <translation>%1$@ 尚未配置，请在“设置”中填写。</translation>
        </message>
        <message>
            <source>Request failed (HTTP %1$@): %2$@</source>
            <translation>请求失败（HTTP %1$@）：%2$@</translation>
        </message>
        <message>
            <source>The returned content cannot be parsed: %1$@</source>
            <translation>无法解析返回的内容：%1$@</translation>
        </message>
        <message>
            <source>All translation backends failed:
</source>
            <translation>所有翻译后端均失败：
</translation>
        </message>
    </context>
</TS>
