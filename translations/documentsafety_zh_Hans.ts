<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>The original could not be kept for a rollback (%1$@); the document was not changed.</source>
            <translation>无法为回滚保留原文件（%1$@），文档未被更改。</translation>
        </message>
        <message>
            <source>cannot create the private folder</source>
            <translation>无法创建私有文件夹</translation>
        </message>
    </context>
</TS>
