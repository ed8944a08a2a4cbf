<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Application</source>
            <translation>應用程式</translation>
        </message>
        <message>
            <source>Custom model not configured</source>
            <translation>未設定自訂模型</translation>
        </message>
        <message>
            <source>Hide the sidebar</source>
            <translation>隱藏側邊欄</translation>
        </message>
        <message>
            <source>Fold into capsule</source>
            <translation>收合為膠囊</translation>
        </message>
        <message>
            <source>Hide the main window and show the desktop capsule</source>
            <translation>隱藏主視窗並顯示桌面膠囊</translation>
        </message>
        <message>
            <source>Show the sidebar</source>
            <translation>顯示側邊欄</translation>
        </message>
        <message>
            <source>Not available in this version yet.</source>
            <translation>此版本尚不可用。</translation>
        </message>
        <message>
            <source>Workspace</source>
            <translation>工作區</translation>
        </message>
        <message>
            <source>AI and live</source>
            <translation>智慧與即時</translation>
        </message>
    </context>
</TS>
