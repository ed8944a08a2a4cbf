<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>The original could not be kept for a rollback (%1$@); the document was not changed.</source>
            <translation>無法為回復保留原始檔案（%1$@），文件未被更改。</translation>
        </message>
        <message>
            <source>cannot create the private folder</source>
            <translation>無法建立私有資料夾</translation>
        </message>
    </context>
</TS>
