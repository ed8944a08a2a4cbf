<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Screenshot only mentions text</source>
            <translation>截图仅提取文字</translation>
        </message>
        <message>
            <source>Enter translation</source>
            <translation>输入翻译</translation>
        </message>
        <message>
            <source>Whole window OCR</source>
            <translation>整窗 OCR</translation>
        </message>
        <message>
            <source>Summarize current page</source>
            <translation>总结当前页面</translation>
        </message>
        <message>
            <source>Clipboard history</source>
            <translation>剪贴板历史</translation>
        </message>
        <message>
            <source>Quick translation clipboard</source>
            <translation>快速翻译剪贴板</translation>
        </message>
        <message>
            <source>%1$@: Registration of %2$@ failed and may have been occupied by other applications.</source>
            <translation>%1$@：%2$@ 注册失败，可能已被其他应用占用。</translation>
        </message>
        <message>
            <source>Press the shortcut key…</source>
            <translation>请按下快捷键…</translation>
        </message>
        <message>
            <source>Web page translation</source>
            <translation>网页翻译</translation>
        </message>
    </context>
</TS>
