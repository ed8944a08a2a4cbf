<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Copy translation</source>
            <translation>複製譯文</translation>
        </message>
        <message>
            <source>Screenshot and text prompt</source>
            <translation>截圖擷取文字</translation>
        </message>
        <message>
            <source>Recognizing selection text...</source>
            <translation>正在辨識選取範圍文字...</translation>
        </message>
        <message>
            <source>Recognition/translation failed: %1$@</source>
            <translation>辨識/翻譯失敗：%1$@</translation>
        </message>
        <message>
            <source>No text was recognized in the selection, please select again.</source>
            <translation>未在選取範圍中辨識到文字，請重新選擇。</translation>
        </message>
        <message>
            <source>Text extracted and copied to clipboard</source>
            <translation>文字已擷取並複製到剪貼簿</translation>
        </message>
        <message>
            <source>No QR code or barcode was found in the image.</source>
            <translation>圖片中未找到 QR 碼或條碼。</translation>
        </message>
        <message>
            <source>Smart merge line breaks</source>
            <translation>智慧合併換行</translation>
        </message>
        <message>
            <source>Translate text</source>
            <translation>翻譯文字</translation>
        </message>
        <message>
            <source>Screenshot and mention (copied)</source>
            <translation>截圖擷取（已複製）</translation>
        </message>
        <message>
            <source>Copy full text</source>
            <translation>複製全文</translation>
        </message>
        <message>
            <source>Floating panel pinned</source>
            <translation>浮層已固定</translation>
        </message>
        <message>
            <source>Fixed result floating layer</source>
            <translation>固定結果浮層</translation>
        </message>
        <message>
            <source>Retranslating…</source>
            <translation>正在重新翻譯…</translation>
        </message>
        <message>
            <source>Identify QR code (copied)</source>
            <translation>辨識 QR 碼（已複製）</translation>
        </message>
        <message>
            <source>Open link</source>
            <translation>開啟連結</translation>
        </message>
        <message>
            <source>Translate content</source>
            <translation>翻譯內容</translation>
        </message>
    </context>
</TS>
