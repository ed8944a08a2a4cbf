<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>⚠️ Switched to %1$@ (last crawl was %2$@) - press %3$@ to crawl again</source>
            <translation>⚠️ 已切换到 %1$@（上次抓取的是 %2$@）- 按 %3$@ 重新抓取</translation>
        </message>
        <message>
            <source>⚠️ The current page is "%1$@" - press %2$@ to re-fetch</source>
            <translation>⚠️ 当前页面是“%1$@”- 按 %2$@ 重新抓取</translation>
        </message>
        <message>
            <source>Current alignment: %1$@ · %2$@</source>
            <translation>当前对象：%1$@ · %2$@</translation>
        </message>
        <message>
            <source>Current alignment: %1$@</source>
            <translation>当前对象：%1$@</translation>
        </message>
        <message>
            <source>There is currently no foreground application</source>
            <translation>当前没有前台应用</translation>
        </message>
        <message>
            <source>Not translated yet</source>
            <translation>尚未翻译</translation>
        </message>
        <message>
            <source>%1$@ - Click "Translate current page" or press %2$@ to start</source>
            <translation>%1$@ - 点击“翻译当前页面”或按 %2$@ 开始</translation>
        </message>
        <message>
            <source>Fetching…</source>
            <translation>正在抓取…</translation>
        </message>
        <message>
            <source>Translating %1$@ segment → %2$@</source>
            <translation>正在翻译 %1$@ 段 → %2$@</translation>
        </message>
        <message>
            <source>Backend %1$@</source>
            <translation>后端 %1$@</translation>
        </message>
        <message>
            <source>Completed</source>
            <translation>已完成</translation>
        </message>
        <message>
            <source>Summarized %1$@ segment sources · %2$@</source>
            <translation>已总结 %1$@ 段原文 · %2$@</translation>
        </message>
        <message>
            <source>Translated %1$@ segment · %2$@ · %3$@ %4$@</source>
            <translation>已翻译 %1$@ 段 · %2$@ · %3$@ %4$@</translation>
        </message>
        <message>
            <source>Failed last time</source>
            <translation>上次失败</translation>
        </message>
        <message>
            <source>No content translated yet</source>
            <translation>尚无已翻译的内容</translation>
        </message>
        <message>
            <source>No matches</source>
            <translation>没有匹配项</translation>
        </message>
        <message>
            <source>Change the filter words, or re-crawl the page.</source>
            <translation>请更换筛选词，或重新抓取页面。</translation>
        </message>
        <message>
            <source>Translation = in-situ translation within the web page; summary = extract the key points and display them in this window</source>
            <translation>翻译 = 在网页内原位翻译；总结 = 提取要点并显示在此窗口</translation>
        </message>
        <message>
            <source>More</source>
            <translation>更多</translation>
        </message>
        <message>
            <source>Special scenes: in-place comparison (%1$@)/OCR (%2$@)/reduction</source>
            <translation>特殊场景：原位对照（%1$@）/ OCR（%2$@）/ 还原</translation>
        </message>
        <message>
            <source>Copy original text</source>
            <translation>复制原文</translation>
        </message>
        <message>
            <source>Copy control</source>
            <translation>复制对照</translation>
        </message>
        <message>
            <source>Recognition (crawling) mode: Automatic / Browser script / Accessibility / OCR</source>
            <translation>识别（抓取）方式：自动 / 浏览器脚本 / 辅助功能 / OCR</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>筛选</translation>
        </message>
        <message>
            <source>Export the entire translation, save it as a separate file and open it</source>
            <translation>导出完整译文，另存为单独文件并打开</translation>
        </message>
        <message>
            <source>Translate in the app window without injecting the web page</source>
            <translation>在应用窗口中翻译，不注入网页</translation>
        </message>
        <message>
            <source>In-situ comparison of web pages: Insert the translation into the web page and read while reading (browser only)</source>
            <translation>网页原位对照：把译文插入网页，边读边看（仅限浏览器）</translation>
        </message>
        <message>
            <source>OCR Translation Window Screenshot Recognition, used for scenes where text cannot be captured</source>
            <translation>OCR 翻译：识别窗口截图，用于无法抓取文字的场景</translation>
        </message>
        <message>
            <source>Summarize the current page, extract the key points, and display them in this window (requires LLM backend)</source>
            <translation>总结当前页面，提取要点并显示在此窗口（需要 LLM 后端）</translation>
        </message>
        <message>
            <source>Restore the original text of the web page</source>
            <translation>还原网页原文</translation>
        </message>
        <message>
            <source>Web page → translate directly within the web page; non-web page → display in this window (%1$@)</source>
            <translation>网页 → 直接在网页内翻译；非网页 → 在此窗口显示（%1$@）</translation>
        </message>
        <message>
            <source>Translate this page</source>
            <translation>翻译此页面</translation>
        </message>
        <message>
            <source>Click Translate current page above or press %1$@.
For in-page bilingual view press %2$@; if text cannot be captured, press %3$@.</source>
            <translation>点击上方的“翻译此页面”或按 %1$@。
网页内双语对照请按 %2$@；无法抓取文字时请按 %3$@。</translation>
        </message>
        <message>
            <source>Capturing %@…</source>
            <translation>正在抓取 %@…</translation>
        </message>
        <message>
            <source>Page</source>
            <translation>页面</translation>
        </message>
        <message>
            <source>Translating %2$@ segments to %3$@ using %1$@…</source>
            <translation>正在使用 %1$@ 将 %2$@ 段翻译为%3$@…</translation>
        </message>
        <message>
            <source>Waiting for %1$@s</source>
            <translation>已等待 %1$@ 秒</translation>
        </message>
        <message>
            <source>Re-summarize</source>
            <translation>重新总结</translation>
        </message>
        <message>
            <source>something went wrong</source>
            <translation>出了点问题</translation>
        </message>
        <message>
            <source>Try again with OCR</source>
            <translation>用 OCR 重试</translation>
        </message>
        <message>
            <source>Open settings</source>
            <translation>打开设置</translation>
        </message>
        <message>
            <source>Restart the app for permissions to take effect</source>
            <translation>重启应用使权限生效</translation>
        </message>
        <message>
            <source>unknown error</source>
            <translation>未知错误</translation>
        </message>
        <message>
            <source>Translating %1$@ segments → %2$@</source>
            <translation>正在翻译 %1$@ 段 → %2$@</translation>
        </message>
        <message>
            <source>Summarized %1$@ segment source · %2$@</source>
            <translation>已总结 %1$@ 段原文 · %2$@</translation>
        </message>
        <message>
            <source>Translated %1$@ segments · %2$@ · %3$@ %4$@</source>
            <translation>已翻译 %1$@ 段 · %2$@ · %3$@ %4$@</translation>
        </message>
    </context>
</TS>
