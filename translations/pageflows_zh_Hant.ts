<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>· Summary</source>
            <translation>· 摘要</translation>
        </message>
        <message>
            <source>Generated based on the %1$@ segment read from the saved file; long text may not cover the full text.</source>
            <translation>根據從已儲存檔案讀取的 %1$@ 段內容產生；長文字可能未涵蓋全文。</translation>
        </message>
        <message>
            <source>Close results overlay</source>
            <translation>關閉結果浮層</translation>
        </message>
        <message>
            <source>Pinned</source>
            <translation>已固定</translation>
        </message>
        <message>
            <source>Pin floating panel</source>
            <translation>固定浮動面板</translation>
        </message>
        <message>
            <source>Copy content</source>
            <translation>拷貝內容</translation>
        </message>
        <message>
            <source>Copied</source>
            <translation>已拷貝</translation>
        </message>
    </context>
</TS>
