<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Another selection is being processed, please try again later.</source>
            <translation>正在處理另一個選取範圍，請稍後再試。</translation>
        </message>
        <message>
            <source>The document or selection has changed, please select the text again.</source>
            <translation>文件或選取範圍已變更，請重新選取文字。</translation>
        </message>
        <message>
            <source>No text selection was read. Please select the text in the document body and then click Translate.</source>
            <translation>未讀取到選取的文字。請在文件內文中選取文字後再點按翻譯。</translation>
        </message>
    </context>
</TS>
