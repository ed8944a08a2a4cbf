<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Copy translation</source>
            <translation>复制译文</translation>
        </message>
        <message>
            <source>Screenshot and text prompt</source>
            <translation>截图提取文字</translation>
        </message>
        <message>
            <source>Recognizing selection text...</source>
            <translation>正在识别选区文字...</translation>
        </message>
        <message>
            <source>Recognition/translation failed: %1$@</source>
            <translation>识别/翻译失败：%1$@</translation>
        </message>
        <message>
            <source>No text was recognized in the selection, please select again.</source>
            <translation>未在选区中识别到文字，请重新选择。</translation>
        </message>
        <message>
            <source>Text extracted and copied to clipboard</source>
            <translation>文字已提取并复制到剪贴板</translation>
        </message>
        <message>
            <source>No QR code or barcode was found in the image.</source>
            <translation>图片中未找到二维码或条形码。</translation>
        </message>
        <message>
            <source>Smart merge line breaks</source>
            <translation>智能合并换行</translation>
        </message>
        <message>
            <source>Translate text</source>
            <translation>翻译文字</translation>
        </message>
        <message>
            <source>Screenshot and mention (copied)</source>
            <translation>截图提取（已复制）</translation>
        </message>
        <message>
            <source>Copy full text</source>
            <translation>复制全文</translation>
        </message>
        <message>
            <source>Floating panel pinned</source>
            <translation>浮层已固定</translation>
        </message>
        <message>
            <source>Fixed result floating layer</source>
            <translation>固定结果浮层</translation>
        </message>
        <message>
            <source>Retranslating…</source>
            <translation>正在重新翻译…</translation>
        </message>
        <message>
            <source>Identify QR code (copied)</source>
            <translation>识别二维码（已复制）</translation>
        </message>
        <message>
            <source>Open link</source>
            <translation>打开链接</translation>
        </message>
        <message>
            <source>Translate content</source>
            <translation>翻译内容</translation>
        </message>
    </context>
</TS>
