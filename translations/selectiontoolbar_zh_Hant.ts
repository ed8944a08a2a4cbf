<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Generate a translation and replace the original selection after confirmation</source>
            <translation>生成譯文，確認後取代原選取內容</translation>
        </message>
        <message>
            <source>Drag to pin toolbar</source>
            <translation>拖曳以固定工具列</translation>
        </message>
        <message>
            <source>More custom prompt actions</source>
            <translation>更多自訂提示詞操作</translation>
        </message>
        <message>
            <source>Close toolbar</source>
            <translation>關閉工具列</translation>
        </message>
        <message>
            <source>Read %1$@ selection</source>
            <translation>讀取 %1$@ 選取內容</translation>
        </message>
        <message>
            <source>Reading currently selected text...</source>
            <translation>正在讀取目前選取的文字...</translation>
        </message>
        <message>
            <source>Selection copied</source>
            <translation>已複製選取內容</translation>
        </message>
        <message>
            <source>Please select the text first; if the current application does not provide selection, you can use screenshot translation.</source>
            <translation>請先選取文字；如果目前的應用程式不提供選取內容，可以使用截圖翻譯。</translation>
        </message>
        <message>
            <source>Veltora Pro word delineation toolbar</source>
            <translation>Veltora Pro 劃詞工具列</translation>
        </message>
        <message>
            <source>Word delineation toolbar</source>
            <translation>劃詞工具列</translation>
        </message>
    </context>
</TS>
