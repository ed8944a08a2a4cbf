<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Dictionary definition</source>
            <translation>词典释义</translation>
        </message>
        <message>
            <source>Searching for phonetic symbols and dictionary definitions...</source>
            <translation>正在查询音标和词典释义...</translation>
        </message>
        <message>
            <source>US %1$@</source>
            <translation>美 %1$@</translation>
        </message>
        <message>
            <source>British %1$@</source>
            <translation>英 %1$@</translation>
        </message>
        <message>
            <source>Common combinations</source>
            <translation>常用搭配</translation>
        </message>
        <message>
            <source>Bilingual examples</source>
            <translation>双语例句</translation>
        </message>
        <message>
            <source>Synonyms</source>
            <translation>近义词</translation>
        </message>
        <message>
            <source>Multi-engine parallel comparison</source>
            <translation>多引擎并行对比</translation>
        </message>
        <message>
            <source>Adopt</source>
            <translation>采用</translation>
        </message>
        <message>
            <source>Translation in progress…</source>
            <translation>翻译中…</translation>
        </message>
        <message>
            <source>Not configured</source>
            <translation>未配置</translation>
        </message>
        <message>
            <source>LLM</source>
            <translation>大模型</translation>
        </message>
        <message>
            <source>Explanation failed:</source>
            <translation>解释失败：</translation>
        </message>
        <message>
            <source>Veltora Pro word translation</source>
            <translation>Veltora Pro 划词翻译</translation>
        </message>
        <message>
            <source>Read the results aloud</source>
            <translation>朗读结果</translation>
        </message>
        <message>
            <source>Close results</source>
            <translation>关闭结果</translation>
        </message>
        <message>
            <source>Translated as</source>
            <translation>译为</translation>
        </message>
        <message>
            <source>After checking the translation, click "Replace selected content" below to write back to the original selection.</source>
            <translation>确认译文后，点击下方“替换选中内容”写回原选区。</translation>
        </message>
        <message>
            <source>AI explanation</source>
            <translation>AI 解释</translation>
        </message>
        <message>
            <source>AI is understanding…</source>
            <translation>AI 正在理解…</translation>
        </message>
        <message>
            <source>Try again</source>
            <translation>重试</translation>
        </message>
        <message>
            <source>Copy summary</source>
            <translation>复制摘要</translation>
        </message>
        <message>
            <source>Copy translation</source>
            <translation>复制译文</translation>
        </message>
        <message>
            <source>Multi-engine comparison</source>
            <translation>多引擎对比</translation>
        </message>
        <message>
            <source>Replace selected content</source>
            <translation>替换选中内容</translation>
        </message>
        <message>
            <source>Unpin: Click outside to collapse</source>
            <translation>取消固定：点击外部即收起</translation>
        </message>
        <message>
            <source>Fixed result floating layer</source>
            <translation>固定结果浮层</translation>
        </message>
        <message>
            <source>Close the original text</source>
            <translation>收起原文</translation>
        </message>
        <message>
            <source>View original text</source>
            <translation>查看原文</translation>
        </message>
        <message>
            <source>Expand the original text</source>
            <translation>展开原文</translation>
        </message>
        <message>
            <source>No text selected yet</source>
            <translation>尚未选中文本</translation>
        </message>
        <message>
            <source>Processing…</source>
            <translation>处理中…</translation>
        </message>
        <message>
            <source>Generating…</source>
            <translation>生成中…</translation>
        </message>
        <message>
            <source>Translation failed, please select text again.</source>
            <translation>翻译失败，请重新选择文本。</translation>
        </message>
        <message>
            <source>Complete editing</source>
            <translation>完成编辑</translation>
        </message>
        <message>
            <source>Edit translation</source>
            <translation>编辑译文</translation>
        </message>
        <message>
            <source>The current preview is reading; after selecting the text, you can translate and confirm replacement or insertion.</source>
            <translation>当前为预览阅读；选中文本后即可翻译并确认替换或插入。</translation>
        </message>
        <message>
            <source>Reinterpret</source>
            <translation>重新解释</translation>
        </message>
    </context>
</TS>
