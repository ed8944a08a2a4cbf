<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Application</source>
            <translation>应用</translation>
        </message>
        <message>
            <source>Custom model not configured</source>
            <translation>未配置自定义模型</translation>
        </message>
        <message>
            <source>Hide the sidebar</source>
            <translation>隐藏侧边栏</translation>
        </message>
        <message>
            <source>Fold into capsule</source>
            <translation>收起为胶囊</translation>
        </message>
        <message>
            <source>Hide the main window and show the desktop capsule</source>
            <translation>隐藏主窗口并显示桌面胶囊</translation>
        </message>
        <message>
            <source>Show the sidebar</source>
            <translation>显示侧边栏</translation>
        </message>
        <message>
            <source>Not available in this version yet.</source>
            <translation>此版本尚不可用。</translation>
        </message>
        <message>
            <source>Workspace</source>
            <translation>工作区</translation>
        </message>
        <message>
            <source>AI and live</source>
            <translation>智能与实时</translation>
        </message>
    </context>
</TS>
