<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Dictionary definition</source>
            <translation>辞書の定義</translation>
        </message>
        <message>
            <source>Searching for phonetic symbols and dictionary definitions...</source>
            <translation>発音記号と辞書の定義を検索中...</translation>
        </message>
        <message>
            <source>US %1$@</source>
            <translation>米 %1$@</translation>
        </message>
        <message>
            <source>British %1$@</source>
            <translation>英 %1$@</translation>
        </message>
        <message>
            <source>Common combinations</source>
            <translation>よく使う組み合わせ</translation>
        </message>
        <message>
            <source>Bilingual examples</source>
            <translation>対訳例文</translation>
        </message>
        <message>
            <source>Synonyms</source>
            <translation>類義語</translation>
        </message>
        <message>
            <source>Multi-engine parallel comparison</source>
            <translation>複数エンジンの並列比較</translation>
        </message>
        <message>
            <source>Adopt</source>
            <translation>採用</translation>
        </message>
        <message>
            <source>Translation in progress…</source>
            <translation>翻訳中…</translation>
        </message>
        <message>
            <source>Not configured</source>
            <translation>未設定</translation>
        </message>
        <message>
            <source>LLM</source>
            <translation>LLM</translation>
        </message>
        <message>
            <source>Explanation failed:</source>
            <translation>解説に失敗しました：</translation>
        </message>
        <message>
            <source>Veltora Pro word translation</source>
            <translation>Veltora Pro 選択翻訳</translation>
        </message>
        <message>
            <source>Read the results aloud</source>
            <translation>結果を読み上げる</translation>
        </message>
        <message>
            <source>Close results</source>
            <translation>結果を閉じる</translation>
        </message>
        <message>
            <source>Translated as</source>
            <translation>翻訳先</translation>
        </message>
        <message>
            <source>After checking the translation, click "Replace selected content" below to write back to the original selection.</source>
            <translation>訳文を確認したら、下の「選択内容を置換」をクリックして元の選択範囲に書き戻します。</translation>
        </message>
        <message>
            <source>AI explanation</source>
            <translation>AI の解説</translation>
        </message>
        <message>
            <source>AI is understanding…</source>
            <translation>AI が理解しています…</translation>
        </message>
        <message>
            <source>Try again</source>
            <translation>再試行</translation>
        </message>
        <message>
            <source>Copy summary</source>
            <translation>要約をコピー</translation>
        </message>
        <message>
            <source>Copy translation</source>
            <translation>訳文をコピー</translation>
        </message>
        <message>
            <source>Multi-engine comparison</source>
            <translation>複数エンジン比較</translation>
        </message>
        <message>
            <source>Replace selected content</source>
            <translation>選択内容を置換</translation>
        </message>
        <message>
            <source>Unpin: Click outside to collapse</source>
            <translation>固定解除：外側をクリックすると閉じます</translation>
        </message>
        <message>
            <source>Fixed result floating layer</source>
            <translation>結果パネルを固定</translation>
        </message>
        <message>
            <source>Close the original text</source>
            <translation>原文を閉じる</translation>
        </message>
        <message>
            <source>View original text</source>
            <translation>原文を表示</translation>
        </message>
        <message>
            <source>Expand the original text</source>
            <translation>原文を展開</translation>
        </message>
        <message>
            <source>No text selected yet</source>
            <translation>まだテキストが選択されていません</translation>
        </message>
        <message>
            <source>Processing…</source>
            <translation>処理中…</translation>
        </message>
        <message>
            <source>Generating…</source>
            <translation>生成中…</translation>
        </message>
        <message>
            <source>Translation failed, please select text again.</source>
            <translation>翻訳に失敗しました。もう一度テキストを選択してください。</translation>
        </message>
        <message>
            <source>Complete editing</source>
            <translation>編集を完了</translation>
        </message>
        <message>
            <source>Edit translation</source>
            <translation>訳文を編集</translation>
        </message>
        <message>
            <source>The current preview is reading; after selecting the text, you can translate and confirm replacement or insertion.</source>
            <translation>現在はプレビューで閲覧中です。テキストを選択すると、翻訳して置換や挿入を確定できます。</translation>
        </message>
        <message>
            <source>Reinterpret</source>
            <translation>再解説</translation>
        </message>
    </context>
</TS>
