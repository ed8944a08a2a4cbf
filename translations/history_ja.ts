<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Selection</source>
            <translation>選択テキスト</translation>
        </message>
        <message>
            <source>In-place translation of input box</source>
            <translation>入力欄のその場翻訳</translation>
        </message>
        <message>
            <source>Input</source>
            <translation>入力</translation>
        </message>
        <message>
            <source>Workspace</source>
            <translation>ワークスペース</translation>
        </message>
        <message>
            <source>Writing</source>
            <translation>ライティング</translation>
        </message>
        <message>
            <source>The history file cannot be read: %1$@</source>
            <translation>履歴ファイルを読み込めません：%1$@</translation>
        </message>
        <message>
            <source>The history file is not in the expected format: %1$@</source>
            <translation>履歴ファイルの形式が正しくありません：%1$@</translation>
        </message>
        <message>
            <source>The history could not be saved: %1$@</source>
            <translation>履歴を保存できませんでした：%1$@</translation>
        </message>
    </context>
</TS>
