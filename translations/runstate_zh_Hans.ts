<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Current application quick translation</source>
            <translation>当前应用快捷翻译</translation>
        </message>
        <message>
            <source>Select the text or focus input box and click Action.</source>
            <translation>选中文本或聚焦输入框，然后点击操作。</translation>
        </message>
        <message>
            <source>Open results overlay</source>
            <translation>打开结果浮层</translation>
        </message>
        <message>
            <source>Canceled, can start again.</source>
            <translation>已取消，可以重新开始。</translation>
        </message>
        <message>
            <source>Accessibility (AX)</source>
            <translation>辅助功能（AX）</translation>
        </message>
        <message>
            <source>Screen OCR</source>
            <translation>屏幕 OCR</translation>
        </message>
        <message>
            <source>Original document</source>
            <translation>原始文档</translation>
        </message>
        <message>
            <source>Restore current web page</source>
            <translation>还原当前网页</translation>
        </message>
        <message>
            <source>Summarize current content</source>
            <translation>总结当前内容</translation>
        </message>
        <message>
            <source>Translate current content</source>
            <translation>翻译当前内容</translation>
        </message>
        <message>
            <source>Screens and apps</source>
            <translation>屏幕与应用</translation>
        </message>
        <message>
            <source>Page results</source>
            <translation>页面结果</translation>
        </message>
        <message>
            <source>Document translation</source>
            <translation>文档翻译</translation>
        </message>
        <message>
            <source>Live subtitles</source>
            <translation>实时字幕</translation>
        </message>
        <message>
            <source>AI assistant</source>
            <translation>AI 助手</translation>
        </message>
        <message>
            <source>Account</source>
            <translation>账户</translation>
        </message>
        <message>
            <source>General</source>
            <translation>通用</translation>
        </message>
        <message>
            <source>Translation backend</source>
            <translation>翻译后端</translation>
        </message>
        <message>
            <source>Capture</source>
            <translation>抓取</translation>
        </message>
        <message>
            <source>Keyboard shortcuts</source>
            <translation>键盘快捷键</translation>
        </message>
        <message>
            <source>Permissions &amp; about</source>
            <translation>权限与关于</translation>
        </message>
        <message>
            <source>Translate</source>
            <translation>翻译</translation>
        </message>
        <message>
            <source>Summary</source>
            <translation>摘要</translation>
        </message>
        <message>
            <source>Side by side</source>
            <translation>对照</translation>
        </message>
        <message>
            <source>Translation</source>
            <translation>译文</translation>
        </message>
        <message>
            <source>Original</source>
            <translation>原文</translation>
        </message>
        <message>
            <source>This action is not available in this version.</source>
            <translation>此版本不支持该操作。</translation>
        </message>
        <message>
            <source>Reading current window…</source>
            <translation>正在读取当前窗口…</translation>
        </message>
        <message>
            <source>The content is too long, the %1$@ paragraph has been omitted (the upper limit can be increased in the settings)</source>
            <translation>内容过长，已省略 %1$@ 段（可在设置中提高上限）</translation>
        </message>
        <message>
            <source>Only grab the currently rendered part, re-fetch after scrolling the page to get more content</source>
            <translation>仅抓取了当前已渲染的部分，滚动页面后重新抓取可获得更多内容</translation>
        </message>
        <message>
            <source>Summary of current content</source>
            <translation>当前内容摘要</translation>
        </message>
        <message>
            <source>No summary is generated.</source>
            <translation>未生成摘要。</translation>
        </message>
        <message>
            <source>Summary has been generated · You can view the floating layer at any time</source>
            <translation>摘要已生成 · 可随时查看浮层</translation>
        </message>
        <message>
            <source>Current content translation</source>
            <translation>当前内容翻译</translation>
        </message>
        <message>
            <source>The web translation toolbar reopened without retranslating.
</source>
            <translation>网页翻译工具栏已重新打开，未重新翻译。
</translation>
        </message>
        <message>
            <source>Translation is shown on the original page. You can keep reading and interacting.
</source>
            <translation>译文已显示在原网页上，可继续阅读和操作。
</translation>
        </message>
        <message>
            <source>The translation has been displayed on the original web page</source>
            <translation>译文已显示在原网页上</translation>
        </message>
        <message>
            <source>Operation completed · Click to view the results</source>
            <translation>操作完成 · 点击查看结果</translation>
        </message>
        <message>
            <source>Idle: Translate the current page</source>
            <translation>空闲：翻译当前页面</translation>
        </message>
        <message>
            <source>Reading: %1$@</source>
            <translation>正在读取：%1$@</translation>
        </message>
        <message>
            <source>Translating · Processed %1$@</source>
            <translation>翻译中 · 已处理 %1$@</translation>
        </message>
        <message>
            <source>Translating: %1$@</source>
            <translation>正在翻译：%1$@</translation>
        </message>
        <message>
            <source>Translated %1$@ segment: %2$@</source>
            <translation>已翻译 %1$@ 段：%2$@</translation>
        </message>
        <message>
            <source>Failure: %1$@</source>
            <translation>失败：%1$@</translation>
        </message>
        <message>
            <source>An unexpected error occurred.</source>
            <translation>发生了意外错误。</translation>
        </message>
        <message>
            <source>Translated %1$@ segments: %2$@</source>
            <translation>已翻译 %1$@ 段：%2$@</translation>
        </message>
        <message>
            <source>Workbench</source>
            <translation>工作台</translation>
        </message>
        <message>
            <source>Reading and writing</source>
            <translation>阅读与写作</translation>
        </message>
        <message>
            <source>Web page translation</source>
            <translation>网页翻译</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>设置</translation>
        </message>
    </context>
</TS>
