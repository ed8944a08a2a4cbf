<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Barcode detection is not installed</source>
            <translation>条码识别未安装</translation>
        </message>
        <message>
            <source>fine</source>
            <translation>细</translation>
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
            <translation>椭圆框</translation>
        </message>
        <message>
            <source>Straight line</source>
            <translation>直线</translation>
        </message>
        <message>
            <source>Arrow</source>
            <translation>箭头</translation>
        </message>
        <message>
            <source>Brush</source>
            <translation>画笔</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>文字</translation>
        </message>
        <message>
            <source>Highlighter pen</source>
            <translation>荧光笔</translation>
        </message>
        <message>
            <source>Mosaic</source>
            <translation>马赛克</translation>
        </message>
        <message>
            <source>Gaussian blur</source>
            <translation>高斯模糊</translation>
        </message>
        <message>
            <source>Serial number mark</source>
            <translation>序号标记</translation>
        </message>
        <message>
            <source>Drag toolbar</source>
            <translation>拖动工具栏</translation>
        </message>
        <message>
            <source>Texture to screen</source>
            <translation>贴图到屏幕</translation>
        </message>
        <message>
            <source>Screenshot translation (translated to %1$@)</source>
            <translation>截图翻译（译为 %1$@）</translation>
        </message>
        <message>
            <source>Switch translation target language and translate</source>
            <translation>切换翻译目标语言并翻译</translation>
        </message>
        <message>
            <source>Extract text (OCR automatic copy)</source>
            <translation>提取文字（OCR 自动复制）</translation>
        </message>
        <message>
            <source>Recognize QR code/barcode</source>
            <translation>识别二维码/条形码</translation>
        </message>
        <message>
            <source>Send question to AI assistant</source>
            <translation>发送到 AI 助手提问</translation>
        </message>
        <message>
            <source>Cancel screenshot (Esc)</source>
            <translation>取消截图（Esc）</translation>
        </message>
        <message>
            <source>Particles</source>
            <translation>颗粒</translation>
        </message>
        <message>
            <source>Blurred</source>
            <translation>模糊</translation>
        </message>
        <message>
            <source>Strength: %1$@</source>
            <translation>强度：%1$@</translation>
        </message>
        <message>
            <source>Thickness: %1$@</source>
            <translation>粗细：%1$@</translation>
        </message>
        <message>
            <source>Enter text…</source>
            <translation>输入文字…</translation>
        </message>
        <message>
            <source>Drag and drop to select the screenshot area · Support annotation, mosaic, sticker, translation, word prompt and QR code recognition · Esc to cancel</source>
            <translation>拖拽选择截图区域 · 支持标注、马赛克、贴图、翻译、划词提示与二维码识别 · Esc 取消</translation>
        </message>
    </context>
</TS>
