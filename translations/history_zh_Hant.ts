<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Selection</source>
            <translation>劃詞</translation>
        </message>
        <message>
            <source>In-place translation of input box</source>
            <translation>輸入框原地翻譯</translation>
        </message>
        <message>
            <source>Input</source>
            <translation>輸入</translation>
        </message>
        <message>
            <source>Workspace</source>
            <translation>工作台</translation>
        </message>
        <message>
            <source>Writing</source>
            <translation>寫作</translation>
        </message>
        <message>
            <source>The history file cannot be read: %1$@</source>
            <translation>無法讀取歷史記錄檔案：%1$@</translation>
        </message>
        <message>
            <source>The history file is not in the expected format: %1$@</source>
            <translation>歷史記錄檔案的格式不正確：%1$@</translation>
        </message>
        <message>
            <source>The history could not be saved: %1$@</source>
            <translation>無法儲存歷史記錄：%1$@</translation>
        </message>
    </context>
</TS>
