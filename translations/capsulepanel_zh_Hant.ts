<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Once completed, you can view the results here</source>
            <translation>完成後可在此查看結果</translation>
        </message>
        <message>
            <source>The operation acts directly on the current content</source>
            <translation>操作直接作用於目前內容</translation>
        </message>
        <message>
            <source>Resetting…</source>
            <translation>正在重設…</translation>
        </message>
        <message>
            <source>Repair permissions with one click</source>
            <translation>一鍵修復權限</translation>
        </message>
        <message>
            <source>The translation is displayed directly on the original web page</source>
            <translation>譯文直接顯示在原網頁上</translation>
        </message>
        <message>
            <source>Restore web page</source>
            <translation>還原網頁</translation>
        </message>
        <message>
            <source>Copy results</source>
            <translation>拷貝結果</translation>
        </message>
        <message>
            <source>Open automation settings</source>
            <translation>打開自動化設定</translation>
        </message>
        <message>
            <source>Re-translate web page</source>
            <translation>重新翻譯網頁</translation>
        </message>
        <message>
            <source>Open application</source>
            <translation>打開應用程式</translation>
        </message>
        <message>
            <source>Permission settings</source>
            <translation>權限設定</translation>
        </message>
        <message>
            <source>Restart app</source>
            <translation>重新啟動 App</translation>
        </message>
        <message>
            <source>Permissions fix</source>
            <translation>權限修復</translation>
        </message>
        <message>
            <source>Drag panel</source>
            <translation>拖動面板</translation>
        </message>
        <message>
            <source>Hold down the title bar and drag the panel</source>
            <translation>按住標題列拖動面板</translation>
        </message>
        <message>
            <source>Delineate words</source>
            <translation>劃詞</translation>
        </message>
        <message>
            <source>Open the selection toolbar</source>
            <translation>打開劃詞工具列</translation>
        </message>
        <message>
            <source>Translate the content of the current input box</source>
            <translation>翻譯目前輸入框的內容</translation>
        </message>
        <message>
            <source>Screenshot</source>
            <translation>截圖</translation>
        </message>
        <message>
            <source>Frame the screen area and annotate/translate it</source>
            <translation>框選螢幕區域並標註/翻譯</translation>
        </message>
        <message>
            <source>Open clipboard history</source>
            <translation>打開剪貼簿歷史</translation>
        </message>
        <message>
            <source>Open full workbench</source>
            <translation>打開完整工作台</translation>
        </message>
        <message>
            <source>Collapse into minimalist capsule</source>
            <translation>收起為極簡膠囊</translation>
        </message>
        <message>
            <source>Collapse as alien pet</source>
            <translation>收起為外星寵物</translation>
        </message>
        <message>
            <source>Velto is working</source>
            <translation>Velto 正在工作</translation>
        </message>
        <message>
            <source>Veltora Pro</source>
            <translation>Veltora Pro</translation>
        </message>
        <message>
            <source>Read control bar</source>
            <translation>閱讀控制列</translation>
        </message>
        <message>
            <source>Translation:</source>
            <translation>翻譯：</translation>
        </message>
        <message>
            <source>Translating %1$@ · %2$@-%3$@ / %4$@ segments</source>
            <translation>正在翻譯 %1$@ · 第 %2$@-%3$@ / %4$@ 段</translation>
        </message>
        <message>
            <source>Translate files</source>
            <translation>翻譯檔案</translation>
        </message>
        <message>
            <source>Reading %1$@…</source>
            <translation>正在讀取 %1$@…</translation>
        </message>
        <message>
            <source>Document translation completed · %1$@</source>
            <translation>文件翻譯完成 · %1$@</translation>
        </message>
        <message>
            <source>Translation generated: %1$@
Save location: %2$@</source>
            <translation>已產生譯文：%1$@
儲存位置：%2$@</translation>
        </message>
        <message>
            <source>PDF translation completed · %1$@</source>
            <translation>PDF 翻譯完成 · %1$@</translation>
        </message>
        <message>
            <source>Exported bilingual PDF: %1$@
Save location: %2$@</source>
            <translation>已匯出雙語 PDF：%1$@
儲存位置：%2$@</translation>
        </message>
        <message>
            <source>Recognizing picture text: %1$@…</source>
            <translation>正在辨識圖片文字：%1$@…</translation>
        </message>
        <message>
            <source>Unable to read image: %1$@</source>
            <translation>無法讀取圖片：%1$@</translation>
        </message>
        <message>
            <source>No text recognized in image %1$@.</source>
            <translation>圖片 %1$@ 中未辨識到文字。</translation>
        </message>
        <message>
            <source>The image text has been recognized and the translation card is popping up.</source>
            <translation>已辨識圖片文字，正在彈出翻譯卡片。</translation>
        </message>
        <message>
            <source>Drag image · %1$@</source>
            <translation>拖入圖片 · %1$@</translation>
        </message>
        <message>
            <source>The ".%1$@" format is not currently supported. It supports dragging in DOCX, XLSX, PPTX, PDF, TXT/MD/RTF or common image files for translation.</source>
            <translation>暫不支援「.%1$@」格式。支援拖入 DOCX、XLSX、PPTX、PDF、TXT/MD/RTF 或常見圖片檔案進行翻譯。</translation>
        </message>
        <message>
            <source>Bilingual translation has been generated: %1$@

%2$@</source>
            <translation>已產生雙語譯文：%1$@

%2$@</translation>
        </message>
    </context>
</TS>
