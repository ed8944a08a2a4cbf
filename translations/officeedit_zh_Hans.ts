<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>The selection is too long, please reduce it to less than 12,000 words. The entire document can be exported using "Export entire translation".</source>
            <translation>选区过长，请缩减到 12,000 字以内。整篇文档可使用“导出整篇译文”导出。</translation>
        </message>
        <message>
            <source>The original selection has changed and writing back has stopped. Please reselect the text.</source>
            <translation>原选区已变化，已停止写回。请重新选择文本。</translation>
        </message>
        <message>
            <source>The selection exceeds 2000 words, please reduce the selection before replacing or inserting.</source>
            <translation>选区超过 2000 字，请缩小选区后再替换或插入。</translation>
        </message>
        <message>
            <source>The current selection only supports preview and copy, and direct writing back is not supported yet.</source>
            <translation>当前选区仅支持预览和复制，暂不支持直接写回。</translation>
        </message>
        <message>
            <source>· Original constituency</source>
            <translation>· 原选区</translation>
        </message>
        <message>
            <source>View original text · %1$@ words</source>
            <translation>查看原文 · %1$@ 字</translation>
        </message>
        <message>
            <source>Processing failed, please try again.</source>
            <translation>处理失败，请重试。</translation>
        </message>
        <message>
            <source>Generating </source>
            <translation>正在生成</translation>
        </message>
        <message>
            <source>Reading selected text...</source>
            <translation>正在读取选中文本...</translation>
        </message>
        <message>
            <source>%1$@ word selected</source>
            <translation>已选中 %1$@ 字</translation>
        </message>
        <message>
            <source>Selected text copied · %1$@ words</source>
            <translation>已复制选中文本 · %1$@ 字</translation>
        </message>
        <message>
            <source>This selection does not currently support direct write-back, please copy the translation; the maximum number of words written back at a time is 2,000.</source>
            <translation>此选区暂不支持直接写回，请复制译文；每次最多写回 2,000 个字。</translation>
        </message>
        <message>
            <source>Unable to confirm the paragraph boundaries of the selection, writing back has stopped. Please copy the translation and use it in the document.</source>
            <translation>无法确认选区的段落边界，已停止写回。请复制译文后在文档中使用。</translation>
        </message>
        <message>
            <source>Paste sent, but write result could not be verified. Please check in the document; you can press Ctrl+Z to undo, do not write again.</source>
            <translation>已发送粘贴，但无法验证写入结果。请在文档中检查；可按 Ctrl+Z 撤销，请勿再次写入。</translation>
        </message>
    </context>
</TS>
