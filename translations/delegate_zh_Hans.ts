<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>About Veltora Pro</source>
            <translation>关于 Veltora Pro</translation>
        </message>
        <message>
            <source>Instructions for use…</source>
            <translation>使用说明…</translation>
        </message>
        <message>
            <source>Settings…</source>
            <translation>设置…</translation>
        </message>
        <message>
            <source>Hide Veltora Pro</source>
            <translation>隐藏 Veltora Pro</translation>
        </message>
        <message>
            <source>Exit Veltora Pro</source>
            <translation>退出 Veltora Pro</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>编辑</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>撤销</translation>
        </message>
        <message>
            <source>Copy</source>
            <translation>复制</translation>
        </message>
        <message>
            <source>Paste</source>
            <translation>粘贴</translation>
        </message>
        <message>
            <source>Select all</source>
            <translation>全选</translation>
        </message>
        <message>
            <source>Workbench overview</source>
            <translation>工作台概览</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>关闭</translation>
        </message>
        <message>
            <source>Show/hide suspended capsules</source>
            <translation>显示/隐藏悬浮胶囊</translation>
        </message>
        <message>
            <source>Veltora Pro · Click to open the shortcut operation, right-click to open the complete workbench</source>
            <translation>Veltora Pro · 单击打开快捷操作，右键打开完整工作台</translation>
        </message>
        <message>
            <source>Selection toolbar</source>
            <translation>划词工具栏</translation>
        </message>
        <message>
            <source>Input composer</source>
            <translation>输入翻译框</translation>
        </message>
        <message>
            <source>Screenshot translation</source>
            <translation>截图翻译</translation>
        </message>
        <message>
            <source>Office reading bar</source>
            <translation>Office 阅读栏</translation>
        </message>
        <message>
            <source>Window</source>
            <translation>窗口</translation>
        </message>
        <message>
            <source>Cut</source>
            <translation>剪切</translation>
        </message>
        <message>
            <source>Minimize</source>
            <translation>最小化</translation>
        </message>
    </context>
</TS>
