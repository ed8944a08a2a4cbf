<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>This translation is being prepared…</source>
            <translation>译文正在准备中…</translation>
        </message>
        <message>
            <source>This section is not completed yet, please try again in the control bar.</source>
            <translation>这一段尚未完成，请在控制栏中重试。</translation>
        </message>
        <message>
            <source>Veltora Pro Hover Translation</source>
            <translation>Veltora Pro 悬停译文</translation>
        </message>
        <message>
            <source>Veltora Pro document reading</source>
            <translation>Veltora Pro 文档阅读</translation>
        </message>
        <message>
            <source>Press and hold the empty space and drag the control bar</source>
            <translation>按住空白处拖动控制栏</translation>
        </message>
        <message>
            <source>Return to current page</source>
            <translation>返回当前页</translation>
        </message>
        <message>
            <source>Turn off document translation</source>
            <translation>关闭文档翻译</translation>
        </message>
        <message>
            <source>Refresh</source>
            <translation>刷新</translation>
        </message>
        <message>
            <source>Reading selected text...</source>
            <translation>正在读取选中文本...</translation>
        </message>
        <message>
            <source>Writing the original selection, please wait...</source>
            <translation>正在写入原文选区，请稍候...</translation>
        </message>
        <message>
            <source>Generating </source>
            <translation>正在生成</translation>
        </message>
        <message>
            <source>Completed · Replace or insert the original text after confirmation</source>
            <translation>已完成 · 确认后可替换或插入原文</translation>
        </message>
        <message>
            <source>Completed · Results shown below</source>
            <translation>已完成 · 结果显示在下方</translation>
        </message>
        <message>
            <source>Processing not completed · Try again below</source>
            <translation>处理未完成 · 请在下方重试</translation>
        </message>
        <message>
            <source>· Drag panel</source>
            <translation>· 拖动面板</translation>
        </message>
        <message>
            <source>Select text</source>
            <translation>选中文本</translation>
        </message>
        <message>
            <source>Currently visible page</source>
            <translation>当前可见页</translation>
        </message>
        <message>
            <source>Refresh current page</source>
            <translation>刷新当前页</translation>
        </message>
        <message>
            <source>Automatically update visible content</source>
            <translation>自动更新可见内容</translation>
        </message>
        <message>
            <source>Translate selected text…</source>
            <translation>翻译选中文本…</translation>
        </message>
        <message>
            <source>Reread selected text</source>
            <translation>重新读取选中文本</translation>
        </message>
        <message>
            <source>Polish selected text</source>
            <translation>润色选中文本</translation>
        </message>
    </context>
</TS>
