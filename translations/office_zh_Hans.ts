<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>The current document cannot be read. Please check the screen recording permission or reopen the document translation.</source>
            <translation>无法读取当前文档。请检查屏幕录制权限，或重新打开文档翻译。</translation>
        </message>
        <message>
            <source>The document window has changed, please try again.</source>
            <translation>文档窗口已变化，请重试。</translation>
        </message>
        <message>
            <source>The current page area cannot be read.</source>
            <translation>无法读取当前页面区域。</translation>
        </message>
        <message>
            <source>The window image cannot be taken: the display does not offer the Composite extension.</source>
            <translation>无法获取窗口图像：显示服务器不提供 Composite 扩展。</translation>
        </message>
        <message>
            <source>The window image cannot be taken: the window is no longer shown.</source>
            <translation>无法获取窗口图像：该窗口已不再显示。</translation>
        </message>
    </context>
</TS>
