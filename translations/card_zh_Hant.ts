<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Dictionary definition</source>
            <translation>詞典釋義</translation>
        </message>
        <message>
            <source>Searching for phonetic symbols and dictionary definitions...</source>
            <translation>正在查詢音標和詞典釋義...</translation>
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
            <translation>雙語例句</translation>
        </message>
        <message>
            <source>Synonyms</source>
            <translation>近義詞</translation>
        </message>
        <message>
            <source>Multi-engine parallel comparison</source>
            <translation>多引擎並行對比</translation>
        </message>
        <message>
            <source>Adopt</source>
            <translation>採用</translation>
        </message>
        <message>
            <source>Translation in progress…</source>
            <translation>翻譯中…</translation>
        </message>
        <message>
            <source>Not configured</source>
            <translation>未設定</translation>
        </message>
        <message>
            <source>LLM</source>
            <translation>大模型</translation>
        </message>
        <message>
            <source>Explanation failed:</source>
            <translation>解釋失敗：</translation>
        </message>
        <message>
            <source>Veltora Pro word translation</source>
            <translation>Veltora Pro 劃詞翻譯</translation>
        </message>
        <message>
            <source>Read the results aloud</source>
            <translation>朗讀結果</translation>
        </message>
        <message>
            <source>Close results</source>
            <translation>關閉結果</translation>
        </message>
        <message>
            <source>Translated as</source>
            <translation>譯為</translation>
        </message>
        <message>
            <source>After checking the translation, click "Replace selected content" below to write back to the original selection.</source>
            <translation>確認譯文後，點擊下方「替換選取內容」寫回原選取範圍。</translation>
        </message>
        <message>
            <source>AI explanation</source>
            <translation>AI 解釋</translation>
        </message>
        <message>
            <source>AI is understanding…</source>
            <translation>AI 正在理解…</translation>
        </message>
        <message>
            <source>Try again</source>
            <translation>重試</translation>
        </message>
        <message>
            <source>Copy summary</source>
            <translation>複製摘要</translation>
        </message>
        <message>
            <source>Copy translation</source>
            <translation>複製譯文</translation>
        </message>
        <message>
            <source>Multi-engine comparison</source>
            <translation>多引擎對比</translation>
        </message>
        <message>
            <source>Replace selected content</source>
            <translation>替換選取內容</translation>
        </message>
        <message>
            <source>Unpin: Click outside to collapse</source>
            <translation>取消固定：點擊外部即收起</translation>
        </message>
        <message>
            <source>Fixed result floating layer</source>
            <translation>固定結果浮層</translation>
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
            <translation>展開原文</translation>
        </message>
        <message>
            <source>No text selected yet</source>
            <translation>尚未選取文字</translation>
        </message>
        <message>
            <source>Processing…</source>
            <translation>處理中…</translation>
        </message>
        <message>
            <source>Generating…</source>
            <translation>生成中…</translation>
        </message>
        <message>
            <source>Translation failed, please select text again.</source>
            <translation>翻譯失敗，請重新選取文字。</translation>
        </message>
        <message>
            <source>Complete editing</source>
            <translation>完成編輯</translation>
        </message>
        <message>
            <source>Edit translation</source>
            <translation>編輯譯文</translation>
        </message>
        <message>
            <source>The current preview is reading; after selecting the text, you can translate and confirm replacement or insertion.</source>
            <translation>目前為預覽閱讀；選取文字後即可翻譯並確認替換或插入。</translation>
        </message>
        <message>
            <source>Reinterpret</source>
            <translation>重新解釋</translation>
        </message>
    </context>
</TS>
