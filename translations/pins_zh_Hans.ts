<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Copy picture</source>
            <translation>复制图片</translation>
        </message>
        <message>
            <source>Translate picture text</source>
            <translation>翻译图片文字</translation>
        </message>
        <message>
            <source>Extract text (OCR)</source>
            <translation>提取文字 (OCR)</translation>
        </message>
        <message>
            <source>Recognize QR code</source>
            <translation>识别二维码</translation>
        </message>
        <message>
            <source>Send to AI assistant</source>
            <translation>发送到 AI 助手</translation>
        </message>
        <message>
            <source>Save as PNG…</source>
            <translation>存储为 PNG…</translation>
        </message>
        <message>
            <source>Transparency</source>
            <translation>透明度</translation>
        </message>
        <message>
            <source>Restore original size</source>
            <translation>恢复原始大小</translation>
        </message>
        <message>
            <source>Close the map (you can also close it by double-clicking it)</source>
            <translation>关闭贴图（双击贴图也可关闭）</translation>
        </message>
        <message>
            <source>Turn off all stickers</source>
            <translation>关闭所有贴图</translation>
        </message>
    </context>
</TS>
