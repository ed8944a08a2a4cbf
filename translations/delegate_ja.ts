<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>About Veltora Pro</source>
            <translation>Veltora Pro について</translation>
        </message>
        <message>
            <source>Instructions for use…</source>
            <translation>使い方…</translation>
        </message>
        <message>
            <source>Settings…</source>
            <translation>設定…</translation>
        </message>
        <message>
            <source>Hide Veltora Pro</source>
            <translation>Veltora Pro を隠す</translation>
        </message>
        <message>
            <source>Exit Veltora Pro</source>
            <translation>Veltora Pro を終了</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>編集</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>取り消す</translation>
        </message>
        <message>
            <source>Copy</source>
            <translation>コピー</translation>
        </message>
        <message>
            <source>Paste</source>
            <translation>ペースト</translation>
        </message>
        <message>
            <source>Select all</source>
            <translation>すべてを選択</translation>
        </message>
        <message>
            <source>Workbench overview</source>
            <translation>ワークベンチの概要</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>閉じる</translation>
        </message>
        <message>
            <source>Show/hide suspended capsules</source>
            <translation>フローティングカプセルを表示/非表示</translation>
        </message>
        <message>
            <source>Veltora Pro · Click to open the shortcut operation, right-click to open the complete workbench</source>
            <translation>Veltora Pro · クリックでクイック操作、右クリックでワークベンチ全体を開く</translation>
        </message>
        <message>
            <source>Selection toolbar</source>
            <translation>選択ツールバー</translation>
        </message>
        <message>
            <source>Input composer</source>
            <translation>入力翻訳ボックス</translation>
        </message>
        <message>
            <source>Screenshot translation</source>
            <translation>スクリーンショット翻訳</translation>
        </message>
        <message>
            <source>Office reading bar</source>
            <translation>Office 閲覧バー</translation>
        </message>
        <message>
            <source>Window</source>
            <translation>ウインドウ</translation>
        </message>
        <message>
            <source>Cut</source>
            <translation>カット</translation>
        </message>
        <message>
            <source>Minimize</source>
            <translation>しまう</translation>
        </message>
    </context>
</TS>
