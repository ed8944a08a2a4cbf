<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>This translation is being prepared…</source>
            <translation>譯文正在準備中…</translation>
        </message>
        <message>
            <source>This section is not completed yet, please try again in the control bar.</source>
            <translation>這一段尚未完成，請在控制列中重試。</translation>
        </message>
        <message>
            <source>Veltora Pro Hover Translation</source>
            <translation>Veltora Pro 懸停翻譯</translation>
        </message>
        <message>
            <source>Veltora Pro document reading</source>
            <translation>Veltora Pro 文件閱讀</translation>
        </message>
        <message>
            <source>Press and hold the empty space and drag the control bar</source>
            <translation>按住空白處拖曳控制列</translation>
        </message>
        <message>
            <source>Return to current page</source>
            <translation>返回目前頁面</translation>
        </message>
        <message>
            <source>Turn off document translation</source>
            <translation>關閉文件翻譯</translation>
        </message>
        <message>
            <source>Refresh</source>
            <translation>重新整理</translation>
        </message>
        <message>
            <source>Reading selected text...</source>
            <translation>正在讀取選取的文字...</translation>
        </message>
        <message>
            <source>Writing the original selection, please wait...</source>
            <translation>正在寫入原文選取範圍，請稍候...</translation>
        </message>
        <message>
            <source>Generating </source>
            <translation>正在產生</translation>
        </message>
        <message>
            <source>Completed · Replace or insert the original text after confirmation</source>
            <translation>已完成 · 確認後可取代或插入原文</translation>
        </message>
        <message>
            <source>Completed · Results shown below</source>
            <translation>已完成 · 結果顯示在下方</translation>
        </message>
        <message>
            <source>Processing not completed · Try again below</source>
            <translation>處理未完成 · 請在下方重試</translation>
        </message>
        <message>
            <source>· Drag panel</source>
            <translation>· 拖曳面板</translation>
        </message>
        <message>
            <source>Select text</source>
            <translation>選取的文字</translation>
        </message>
        <message>
            <source>Currently visible page</source>
            <translation>目前可見頁面</translation>
        </message>
        <message>
            <source>Refresh current page</source>
            <translation>重新整理目前頁面</translation>
        </message>
        <message>
            <source>Automatically update visible content</source>
            <translation>自動更新可見內容</translation>
        </message>
        <message>
            <source>Translate selected text…</source>
            <translation>翻譯選取的文字…</translation>
        </message>
        <message>
            <source>Reread selected text</source>
            <translation>重新讀取選取的文字</translation>
        </message>
        <message>
            <source>Polish selected text</source>
            <translation>潤飾選取的文字</translation>
        </message>
    </context>
</TS>
