<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Barcode detection is not installed</source>
            <translation>條碼辨識未安裝</translation>
        </message>
        <message>
            <source>fine</source>
            <translation>細</translation>
        </message>
        <message>
            <source>in</source>
            <translation>中</translation>
        </message>
        <message>
            <source>thick</source>
            <translation>粗</translation>
        </message>
        <message>
            <source>Rectangular box</source>
            <translation>矩形框</translation>
        </message>
        <message>
            <source>Oval frame</source>
            <translation>橢圓框</translation>
        </message>
        <message>
            <source>Straight line</source>
            <translation>直線</translation>
        </message>
        <message>
            <source>Arrow</source>
            <translation>箭頭</translation>
        </message>
        <message>
            <source>Brush</source>
            <translation>畫筆</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>文字</translation>
        </message>
        <message>
            <source>Highlighter pen</source>
            <translation>螢光筆</translation>
        </message>
        <message>
            <source>Mosaic</source>
            <translation>馬賽克</translation>
        </message>
        <message>
            <source>Gaussian blur</source>
            <translation>高斯模糊</translation>
        </message>
        <message>
            <source>Serial number mark</source>
            <translation>序號標記</translation>
        </message>
        <message>
            <source>Drag toolbar</source>
            <translation>拖曳工具列</translation>
        </message>
        <message>
            <source>Texture to screen</source>
            <translation>貼圖到螢幕</translation>
        </message>
        <message>
            <source>Screenshot translation (translated to %1$@)</source>
            <translation>截圖翻譯（譯為 %1$@）</translation>
        </message>
        <message>
            <source>Switch translation target language and translate</source>
            <translation>切換翻譯目標語言並翻譯</translation>
        </message>
        <message>
            <source>Extract text (OCR automatic copy)</source>
            <translation>擷取文字（OCR 自動複製）</translation>
        </message>
        <message>
            <source>Recognize QR code/barcode</source>
            <translation>辨識 QR 碼/條碼</translation>
        </message>
        <message>
            <source>Send question to AI assistant</source>
            <translation>傳送到 AI 助理提問</translation>
        </message>
        <message>
            <source>Cancel screenshot (Esc)</source>
            <translation>取消截圖（Esc）</translation>
        </message>
        <message>
            <source>Particles</source>
            <translation>顆粒</translation>
        </message>
        <message>
            <source>Blurred</source>
            <translation>模糊</translation>
        </message>
        <message>
            <source>Strength: %1$@</source>
            <translation>強度：%1$@</translation>
        </message>
        <message>
            <source>Thickness: %1$@</source>
            <translation>粗細：%1$@</translation>
        </message>
        <message>
            <source>Enter text…</source>
            <translation>輸入文字…</translation>
        </message>
        <message>
            <source>Drag and drop to select the screenshot area · Support annotation, mosaic, sticker, translation, word prompt and QR code recognition · Esc to cancel</source>
            <translation>拖曳選擇截圖區域 · 支援標註、馬賽克、貼圖、翻譯、劃詞提示與 QR 碼辨識 · Esc 取消</translation>
        </message>
    </context>
</TS>
