<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Accessibility support is needed to read content in other apps. Turn on the desktop's accessibility support, then fully quit and reopen the apps you want to read so that they take part.</source>
            <translation>需要辅助功能支持才能读取其他应用中的内容。请打开桌面的辅助功能支持，然后完全退出并重新打开要读取的应用，使其生效。</translation>
        </message>
        <message>
            <source>Unknown application</source>
            <translation>未知应用</translation>
        </message>
        <message>
            <source>Unable to get the file path of the current document, I have tried direct reading of the document other than accessibility and OCR.</source>
            <translation>无法获取当前文档的文件路径，已尝试在辅助功能和 OCR 之外直接读取文档。</translation>
        </message>
        <message>
            <source>The text of "%1$@" is in the canvas/virtual layer, the DOM cannot be captured, and %2$@ has been automatically used.</source>
            <translation>“%1$@”的文字位于画布/虚拟层，无法捕获 DOM，已自动改用 %2$@。</translation>
        </message>
        <message>
            <source>Veltora Pro cannot run page scripts in this window of %1$@. The page was captured with %2$@, so paragraph structure may be less precise.</source>
            <translation>Veltora Pro 无法在 %1$@ 的此窗口中运行页面脚本。页面已通过 %2$@ 捕获，段落结构可能不够精确。</translation>
        </message>
        <message>
            <source>The text of "%1$@" is not in the accessibility tree (self-drawn/embedded rendering), and screen OCR has been automatically used.</source>
            <translation>“%1$@”的文字不在辅助功能树中（自绘/嵌入式渲染），已自动改用屏幕 OCR。</translation>
        </message>
        <message>
            <source>All capture methods failed:
</source>
            <translation>所有捕获方式均失败：
</translation>
        </message>
    </context>
</TS>
