<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>current window</source>
            <translation>目前視窗</translation>
        </message>
        <message>
            <source>%1$@ (%2$@) · Support drag-in file translation</source>
            <translation>%1$@（%2$@）· 支援拖入檔案翻譯</translation>
        </message>
        <message>
            <source>Expand the Veltora Pro shortcut panel (summary, word marking, input, screenshot)</source>
            <translation>展開 Veltora Pro 快捷面板（摘要、劃詞、輸入、截圖）</translation>
        </message>
        <message>
            <source>Press and drag to snap to the left/right side of the screen · You can also directly drag in documents/pictures for translation</source>
            <translation>按住拖曳可吸附到螢幕左側／右側 · 也可直接拖入文件／圖片進行翻譯</translation>
        </message>
        <message>
            <source>Release to translate</source>
            <translation>放開即翻譯</translation>
        </message>
        <message>
            <source>Veltora Pro alien pets. Drag the pet to move; click the apply bubble to open the translation.</source>
            <translation>Veltora Pro 外星寵物。拖曳寵物可移動；點按氣泡可開啟翻譯。</translation>
        </message>
        <message>
            <source>Observing foreground application...</source>
            <translation>正在觀察前景應用程式…</translation>
        </message>
        <message>
            <source>%1$@ · Open translation</source>
            <translation>%1$@ · 開啟翻譯</translation>
        </message>
        <message>
            <source>Current content</source>
            <translation>目前內容</translation>
        </message>
        <message>
            <source>Discover %1$@</source>
            <translation>發現 %1$@</translation>
        </message>
        <message>
            <source>· Click on the bubble to open the translation</source>
            <translation>· 點按氣泡開啟翻譯</translation>
        </message>
    </context>
</TS>
