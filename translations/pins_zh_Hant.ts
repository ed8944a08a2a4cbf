<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Copy picture</source>
            <translation>複製圖片</translation>
        </message>
        <message>
            <source>Translate picture text</source>
            <translation>翻譯圖片文字</translation>
        </message>
        <message>
            <source>Extract text (OCR)</source>
            <translation>擷取文字 (OCR)</translation>
        </message>
        <message>
            <source>Recognize QR code</source>
            <translation>辨識 QR 碼</translation>
        </message>
        <message>
            <source>Send to AI assistant</source>
            <translation>傳送到 AI 助理</translation>
        </message>
        <message>
            <source>Save as PNG…</source>
            <translation>儲存為 PNG…</translation>
        </message>
        <message>
            <source>Transparency</source>
            <translation>透明度</translation>
        </message>
        <message>
            <source>Restore original size</source>
            <translation>恢復原始大小</translation>
        </message>
        <message>
            <source>Close the map (you can also close it by double-clicking it)</source>
            <translation>關閉貼圖（按兩下貼圖也可關閉）</translation>
        </message>
        <message>
            <source>Turn off all stickers</source>
            <translation>關閉所有貼圖</translation>
        </message>
    </context>
</TS>
