<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Generate a translation and replace the original selection after confirmation</source>
            <translation>翻訳を生成し、確認後に元の選択範囲を置き換えます</translation>
        </message>
        <message>
            <source>Drag to pin toolbar</source>
            <translation>ドラッグしてツールバーを固定</translation>
        </message>
        <message>
            <source>More custom prompt actions</source>
            <translation>その他のカスタムプロンプト操作</translation>
        </message>
        <message>
            <source>Close toolbar</source>
            <translation>ツールバーを閉じる</translation>
        </message>
        <message>
            <source>Read %1$@ selection</source>
            <translation>%1$@ の選択範囲を読み取り</translation>
        </message>
        <message>
            <source>Reading currently selected text...</source>
            <translation>現在選択されているテキストを読み取り中...</translation>
        </message>
        <message>
            <source>Selection copied</source>
            <translation>選択範囲をコピーしました</translation>
        </message>
        <message>
            <source>Please select the text first; if the current application does not provide selection, you can use screenshot translation.</source>
            <translation>先にテキストを選択してください。現在のアプリが選択範囲を提供しない場合は、スクリーンショット翻訳をご利用ください。</translation>
        </message>
        <message>
            <source>Veltora Pro word delineation toolbar</source>
            <translation>Veltora Pro 選択ツールバー</translation>
        </message>
        <message>
            <source>Word delineation toolbar</source>
            <translation>選択ツールバー</translation>
        </message>
    </context>
</TS>
