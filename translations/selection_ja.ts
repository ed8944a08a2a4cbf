<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>, answered using %1$@</source>
            <translation>、%1$@で回答してください</translation>
        </message>
        <message>
            <source>After inserting into the selection</source>
            <translation>選択範囲の後に挿入</translation>
        </message>
        <message>
            <source>After inserting into the selection, press Ctrl+Z in the original application to undo</source>
            <translation>選択範囲の後に挿入しました。元のアプリで Ctrl+Z を押すと取り消せます</translation>
        </message>
        <message>
            <source>Can be translated, interpreted, and copied; chat messages do not provide direct replacement.</source>
            <translation>翻訳・解説・コピーができます。チャットのメッセージは直接置き換えられません。</translation>
        </message>
        <message>
            <source>Explain</source>
            <translation>解説</translation>
        </message>
        <message>
            <source>Explain the meaning and key terms of this passage</source>
            <translation>この文章の意味と重要な用語を説明してください</translation>
        </message>
        <message>
            <source>Original selection</source>
            <translation>元の選択範囲</translation>
        </message>
        <message>
            <source>Original text</source>
            <translation>原文</translation>
        </message>
        <message>
            <source>Page summary</source>
            <translation>ページの要約</translation>
        </message>
        <message>
            <source>Polish</source>
            <translation>推敲</translation>
        </message>
        <message>
            <source>Polish results</source>
            <translation>推敲結果</translation>
        </message>
        <message>
            <source>Polishing, maintaining the original language, facts and intentions, only outputting the polished text without adding explanations</source>
            <translation>元の言語・事実・意図を保ったまま推敲し、説明を加えずに推敲後の文章だけを出力してください</translation>
        </message>
        <message>
            <source>Replace</source>
            <translation>置換</translation>
        </message>
        <message>
            <source>Replace preview</source>
            <translation>置換プレビュー</translation>
        </message>
        <message>
            <source>Replaced selection · Press Ctrl+Z in the original app to undo</source>
            <translation>選択範囲を置き換えました · 元のアプリで Ctrl+Z を押すと取り消せます</translation>
        </message>
        <message>
            <source>Summary of excerpts</source>
            <translation>抜粋の要約</translation>
        </message>
        <message>
            <source>The WeChat window or selection has changed, please reselect the text.</source>
            <translation>WeChat のウインドウまたは選択範囲が変わりました。テキストを選択し直してください。</translation>
        </message>
        <message>
            <source>The original selection cannot be verified, please copy the translation and use it in the input box.</source>
            <translation>元の選択範囲を確認できません。訳文をコピーして入力欄で使ってください。</translation>
        </message>
        <message>
            <source>The selected text in WeChat was not read, please re-select and click Translate.</source>
            <translation>WeChat で選択したテキストを読み取れませんでした。選択し直して「翻訳」をクリックしてください。</translation>
        </message>
        <message>
            <source>The selected text is too long, please reduce it to less than 12,000 words.</source>
            <translation>選択したテキストが長すぎます。12,000 文字以内にしてください。</translation>
        </message>
        <message>
            <source>The text being copied is not text. Please select the text in the message and try again.</source>
            <translation>コピーされた内容はテキストではありません。メッセージ内のテキストを選択してもう一度お試しください。</translation>
        </message>
        <message>
            <source>The write was sent, but verification was not completed. Please check in the original input box and press Ctrl+Z to cancel.</source>
            <translation>書き込みは送信されましたが、確認が完了していません。元の入力欄を確認し、Ctrl+Z で取り消してください。</translation>
        </message>
        <message>
            <source>This selection is long, please reduce it to less than 12,000 words before performing AI operations.</source>
            <translation>選択範囲が長すぎます。12,000 文字以内にしてから AI 操作を行ってください。</translation>
        </message>
        <message>
            <source>WeChat</source>
            <translation>WeChat</translation>
        </message>
        <message>
            <source>WeChat does not provide available copy selection, please re-select the text.</source>
            <translation>WeChat で使えるコピー操作がありません。テキストを選択し直してください。</translation>
        </message>
        <message>
            <source>WeChat · Select text</source>
            <translation>WeChat · 選択テキスト</translation>
        </message>
        <message>
            <source>original constituency</source>
            <translation>元の選択範囲</translation>
        </message>
        <message>
            <source>The copied content is marked as a password and was not read.</source>
            <translation>コピーされた内容はパスワードとして指定されているため、読み取りませんでした。</translation>
        </message>
    </context>
</TS>
