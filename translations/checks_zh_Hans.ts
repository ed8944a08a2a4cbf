<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>(Run from a terminal: these answers come from the desktop session's settings, which apply to the app as well.)</source>
            <translation>（从终端运行：这些结果来自桌面会话的设置，同样适用于本应用。）</translation>
        </message>
        <message>
            <source>Offline translation</source>
            <translation>离线翻译</translation>
        </message>
        <message>
            <source>%1$@ is not installed</source>
            <translation>%1$@ 未安装</translation>
        </message>
        <message>
            <source>%1$@, or use the DeepL or LLM backend for this pair.</source>
            <translation>%1$@，或为此语言对使用 DeepL 或 LLM 后端。</translation>
        </message>
        <message>
            <source>Install the pair's language data, or use the DeepL or LLM backend for this pair.</source>
            <translation>请安装此语言对的语言数据，或为此语言对使用 DeepL 或 LLM 后端。</translation>
        </message>
        <message>
            <source>%1$@ has no language data for this pair on this system; use the DeepL or LLM backend for it.</source>
            <translation>此系统上的 %1$@ 没有此语言对的语言数据；请为其使用 DeepL 或 LLM 后端。</translation>
        </message>
        <message>
            <source>English → Simplified Chinese: %1$@. %2$@</source>
            <translation>英语 → 简体中文：%1$@。%2$@</translation>
        </message>
        <message>
            <source>Language detection</source>
            <translation>语言识别</translation>
        </message>
        <message>
            <source>Chinese, English, and Japanese detected correctly</source>
            <translation>中文、英文和日文均识别正确</translation>
        </message>
        <message>
            <source>Incorrect detections: %1$@</source>
            <translation>识别错误：%1$@</translation>
        </message>
        <message>
            <source>Chunker</source>
            <translation>分块器</translation>
        </message>
        <message>
            <source>Content was lost while splitting into chunks</source>
            <translation>分块时丢失了内容</translation>
        </message>
        <message>
            <source>Rejoined item count does not match: %1$@/%2$@</source>
            <translation>重新合并后的条目数不一致：%1$@/%2$@</translation>
        </message>
        <message>
            <source>%1$@ blocks → %2$@ lines → %3$@ requests; rejoined correctly</source>
            <translation>%1$@ 个块 → %2$@ 行 → %3$@ 个请求；重新合并正确</translation>
        </message>
        <message>
            <source>LLM numbered-response parser</source>
            <translation>LLM 编号回复解析器</translation>
        </message>
        <message>
            <source>Input “%1$@” parsed as %2$@</source>
            <translation>输入“%1$@”被解析为 %2$@</translation>
        </message>
        <message>
            <source>All four common response formats parsed correctly</source>
            <translation>四种常见回复格式均解析正确</translation>
        </message>
        <message>
            <source>Frontmost app detection</source>
            <translation>前台应用识别</translation>
        </message>
        <message>
            <source>Could not identify the frontmost app</source>
            <translation>无法识别前台应用</translation>
        </message>
        <message>
            <source>; browser scripting available (%1$@)</source>
            <translation>；可使用浏览器脚本（%1$@）</translation>
        </message>
        <message>
            <source>; using Accessibility/OCR</source>
            <translation>；使用辅助功能/OCR</translation>
        </message>
        <message>
            <source>Granted</source>
            <translation>已授权</translation>
        </message>
        <message>
            <source>Not granted (Accessibility capture unavailable)</source>
            <translation>未授权（无法通过辅助功能获取内容）</translation>
        </message>
        <message>
            <source>Accessibility permission</source>
            <translation>辅助功能权限</translation>
        </message>
        <message>
            <source>Not granted (OCR unavailable)</source>
            <translation>未授权（OCR 不可用）</translation>
        </message>
        <message>
            <source>Screen recording permission</source>
            <translation>屏幕录制权限</translation>
        </message>
        <message>
            <source>Language catalog entry is missing</source>
            <translation>语言目录中缺少条目</translation>
        </message>
        <message>
            <source>Offline translation check failed: %1$@</source>
            <translation>离线翻译检查失败：%1$@</translation>
        </message>
        <message>
            <source>Translation returned no text</source>
            <translation>翻译未返回任何文本</translation>
        </message>
        <message>
            <source>English → Simplified Chinese: %1$@</source>
            <translation>英语 → 简体中文：%1$@</translation>
        </message>
        <message>
            <source>Veltora Pro self-test report</source>
            <translation>Veltora Pro 自检报告</translation>
        </message>
        <message>
            <source>All checks passed</source>
            <translation>全部检查通过</translation>
        </message>
        <message>
            <source>%1$@ checks failed</source>
            <translation>%1$@ 项检查未通过</translation>
        </message>
        <message>
            <source>PASS</source>
            <translation>通过</translation>
        </message>
        <message>
            <source>FAIL</source>
            <translation>失败</translation>
        </message>
        <message>
            <source>%1$@ not available on this system</source>
            <translation>%1$@ 项在此系统上不可用</translation>
        </message>
        <message>
            <source>N/A</source>
            <translation>不可用</translation>
        </message>
    </context>
</TS>
