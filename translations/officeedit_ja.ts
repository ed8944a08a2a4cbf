<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>The selection is too long, please reduce it to less than 12,000 words. The entire document can be exported using "Export entire translation".</source>
            <translation>選択範囲が長すぎます。12,000 文字以内に減らしてください。文書全体は「訳文全体を書き出す」で書き出せます。</translation>
        </message>
        <message>
            <source>The original selection has changed and writing back has stopped. Please reselect the text.</source>
            <translation>元の選択範囲が変わったため、書き戻しを中止しました。テキストを選択し直してください。</translation>
        </message>
        <message>
            <source>The selection exceeds 2000 words, please reduce the selection before replacing or inserting.</source>
            <translation>選択範囲が 2000 文字を超えています。選択範囲を減らしてから置換または挿入してください。</translation>
        </message>
        <message>
            <source>The current selection only supports preview and copy, and direct writing back is not supported yet.</source>
            <translation>現在の選択範囲はプレビューとコピーのみ対応しており、直接の書き戻しにはまだ対応していません。</translation>
        </message>
        <message>
            <source>· Original constituency</source>
            <translation>· 元の選択範囲</translation>
        </message>
        <message>
            <source>View original text · %1$@ words</source>
            <translation>原文を表示 · %1$@ 文字</translation>
        </message>
        <message>
            <source>Processing failed, please try again.</source>
            <translation>処理に失敗しました。もう一度お試しください。</translation>
        </message>
        <message>
            <source>Generating </source>
            <translation>生成中：</translation>
        </message>
        <message>
            <source>Reading selected text...</source>
            <translation>選択したテキストを読み取っています...</translation>
        </message>
        <message>
            <source>%1$@ word selected</source>
            <translation>%1$@ 文字を選択中</translation>
        </message>
        <message>
            <source>Selected text copied · %1$@ words</source>
            <translation>選択したテキストをコピーしました · %1$@ 文字</translation>
        </message>
        <message>
            <source>This selection does not currently support direct write-back, please copy the translation; the maximum number of words written back at a time is 2,000.</source>
            <translation>この選択範囲は現在直接の書き戻しに対応していません。訳文をコピーしてください。一度に書き戻せるのは最大 2,000 語です。</translation>
        </message>
        <message>
            <source>Unable to confirm the paragraph boundaries of the selection, writing back has stopped. Please copy the translation and use it in the document.</source>
            <translation>選択範囲の段落の境界を確認できないため、書き戻しを停止しました。訳文をコピーして文書で使ってください。</translation>
        </message>
        <message>
            <source>Paste sent, but write result could not be verified. Please check in the document; you can press Ctrl+Z to undo, do not write again.</source>
            <translation>貼り付けを送信しましたが、書き込み結果を確認できませんでした。文書で確認してください。Ctrl+Z で元に戻せます。再度書き込まないでください。</translation>
        </message>
    </context>
</TS>
