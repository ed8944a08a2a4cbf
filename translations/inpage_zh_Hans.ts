<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>In-page bilingual translation needs a scriptable browser such as Chromium, Chrome, Edge, Brave, Vivaldi or Opera, with the page open in the browser window that Veltora Pro opens with its own profile. Choose "%3$@" to open the page there, or use %1$@ / %2$@ for other content.</source>
            <translation>网页内双语翻译需要可运行脚本的浏览器，例如 Chromium、Chrome、Edge、Brave、Vivaldi 或 Opera，并且网页需在 Veltora Pro 以其专用配置文件打开的浏览器窗口中打开。请选择“%3$@”在该窗口中打开网页，或使用 %1$@ / %2$@ 处理其他内容。</translation>
        </message>
        <message>
            <source>The webpage translation control bar has been reopened (the existing %1$@ translations have been retained)</source>
            <translation>已重新打开网页翻译控制栏（保留了现有的 %1$@ 条译文）</translation>
        </message>
        <message>
            <source>Translating · %1$@ segment → %2$@</source>
            <translation>正在翻译 · %1$@ 段 → %2$@</translation>
        </message>
        <message>
            <source>Waiting for the translation service to return, the translation will be displayed directly on the web page</source>
            <translation>正在等待翻译服务返回，译文将直接显示在网页上</translation>
        </message>
        <message>
            <source>Showing translations…</source>
            <translation>正在显示译文…</translation>
        </message>
        <message>
            <source>Translation canceled</source>
            <translation>翻译已取消</translation>
        </message>
        <message>
            <source>Injected %1$@ / %2$@ segment translation</source>
            <translation>已写入 %1$@ / %2$@ 段译文</translation>
        </message>
        <message>
            <source>No scriptable browser detected and cannot be restored.</source>
            <translation>未检测到可运行脚本的浏览器，无法还原。</translation>
        </message>
        <message>
            <source>Original page restored</source>
            <translation>已还原原始网页</translation>
        </message>
        <message>
            <source>The text of the page "%1$@" is in the canvas/virtual layer (such as Feishu Documents, Notion) and cannot be directly displayed on the web page. It has been extracted and displayed.</source>
            <translation>网页“%1$@”的文字位于 canvas/虚拟图层中（如飞书文档、Notion），无法直接显示在网页上，已改为提取后显示。</translation>
        </message>
        <message>
            <source>Web page direct export is not available: %1$@ has been changed to extracted display.</source>
            <translation>无法直接在网页上显示译文：%1$@ 已改为提取后显示。</translation>
        </message>
        <message>
            <source>Translating · %1$@ segments → %2$@</source>
            <translation>正在翻译 · %1$@ 段 → %2$@</translation>
        </message>
    </context>
</TS>
