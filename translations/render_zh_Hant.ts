<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Could not write %1$@: %2$@</source>
            <translation>無法寫入 %1$@：%2$@</translation>
        </message>
        <message>
            <source>Nothing was drawn.</source>
            <translation>沒有繪製出任何內容。</translation>
        </message>
        <message>
            <source>The workbench pane “%1$@” has no view in this build.</source>
            <translation>工作台面板「%1$@」在此版本中沒有視圖。</translation>
        </message>
    </context>
</TS>
