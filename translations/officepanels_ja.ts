<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>This translation is being prepared…</source>
            <translation>この訳文を準備しています…</translation>
        </message>
        <message>
            <source>This section is not completed yet, please try again in the control bar.</source>
            <translation>この部分はまだ完了していません。コントロールバーでもう一度お試しください。</translation>
        </message>
        <message>
            <source>Veltora Pro Hover Translation</source>
            <translation>Veltora Pro ホバー翻訳</translation>
        </message>
        <message>
            <source>Veltora Pro document reading</source>
            <translation>Veltora Pro ドキュメント閲覧</translation>
        </message>
        <message>
            <source>Press and hold the empty space and drag the control bar</source>
            <translation>空白部分を押したままコントロールバーをドラッグ</translation>
        </message>
        <message>
            <source>Return to current page</source>
            <translation>現在のページに戻る</translation>
        </message>
        <message>
            <source>Turn off document translation</source>
            <translation>ドキュメント翻訳をオフにする</translation>
        </message>
        <message>
            <source>Refresh</source>
            <translation>更新</translation>
        </message>
        <message>
            <source>Reading selected text...</source>
            <translation>選択したテキストを読み取っています...</translation>
        </message>
        <message>
            <source>Writing the original selection, please wait...</source>
            <translation>元の選択範囲に書き込んでいます。お待ちください...</translation>
        </message>
        <message>
            <source>Generating </source>
            <translation>生成中：</translation>
        </message>
        <message>
            <source>Completed · Replace or insert the original text after confirmation</source>
            <translation>完了 · 確認後に原文を置き換えるか挿入できます</translation>
        </message>
        <message>
            <source>Completed · Results shown below</source>
            <translation>完了 · 結果は下に表示されています</translation>
        </message>
        <message>
            <source>Processing not completed · Try again below</source>
            <translation>処理が完了しませんでした · 下でもう一度お試しください</translation>
        </message>
        <message>
            <source>· Drag panel</source>
            <translation>· パネルをドラッグ</translation>
        </message>
        <message>
            <source>Select text</source>
            <translation>選択したテキスト</translation>
        </message>
        <message>
            <source>Currently visible page</source>
            <translation>現在表示中のページ</translation>
        </message>
        <message>
            <source>Refresh current page</source>
            <translation>現在のページを更新</translation>
        </message>
        <message>
            <source>Automatically update visible content</source>
            <translation>表示中の内容を自動的に更新</translation>
        </message>
        <message>
            <source>Translate selected text…</source>
            <translation>選択したテキストを翻訳…</translation>
        </message>
        <message>
            <source>Reread selected text</source>
            <translation>選択したテキストを読み直す</translation>
        </message>
        <message>
            <source>Polish selected text</source>
            <translation>選択したテキストを推敲</translation>
        </message>
    </context>
</TS>
