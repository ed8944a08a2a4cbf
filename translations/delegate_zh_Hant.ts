<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>About Veltora Pro</source>
            <translation>關於 Veltora Pro</translation>
        </message>
        <message>
            <source>Instructions for use…</source>
            <translation>使用說明…</translation>
        </message>
        <message>
            <source>Settings…</source>
            <translation>設定…</translation>
        </message>
        <message>
            <source>Hide Veltora Pro</source>
            <translation>隱藏 Veltora Pro</translation>
        </message>
        <message>
            <source>Exit Veltora Pro</source>
            <translation>結束 Veltora Pro</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>編輯</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>還原</translation>
        </message>
        <message>
            <source>Copy</source>
            <translation>拷貝</translation>
        </message>
        <message>
            <source>Paste</source>
            <translation>貼上</translation>
        </message>
        <message>
            <source>Select all</source>
            <translation>全選</translation>
        </message>
        <message>
            <source>Workbench overview</source>
            <translation>工作台概覽</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>關閉</translation>
        </message>
        <message>
            <source>Show/hide suspended capsules</source>
            <translation>顯示/隱藏懸浮膠囊</translation>
        </message>
        <message>
            <source>Veltora Pro · Click to open the shortcut operation, right-click to open the complete workbench</source>
            <translation>Veltora Pro · 按一下打開快捷操作，按右鍵打開完整工作台</translation>
        </message>
        <message>
            <source>Selection toolbar</source>
            <translation>劃詞工具列</translation>
        </message>
        <message>
            <source>Input composer</source>
            <translation>輸入翻譯框</translation>
        </message>
        <message>
            <source>Screenshot translation</source>
            <translation>截圖翻譯</translation>
        </message>
        <message>
            <source>Office reading bar</source>
            <translation>Office 閱讀列</translation>
        </message>
        <message>
            <source>Window</source>
            <translation>視窗</translation>
        </message>
        <message>
            <source>Cut</source>
            <translation>剪下</translation>
        </message>
        <message>
            <source>Minimize</source>
            <translation>縮到最小</translation>
        </message>
    </context>
</TS>
