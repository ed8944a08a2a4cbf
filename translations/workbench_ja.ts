<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Application</source>
            <translation>アプリケーション</translation>
        </message>
        <message>
            <source>Custom model not configured</source>
            <translation>カスタムモデルが未設定です</translation>
        </message>
        <message>
            <source>Hide the sidebar</source>
            <translation>サイドバーを隠す</translation>
        </message>
        <message>
            <source>Fold into capsule</source>
            <translation>カプセルに収納</translation>
        </message>
        <message>
            <source>Hide the main window and show the desktop capsule</source>
            <translation>メインウインドウを隠してデスクトップカプセルを表示</translation>
        </message>
        <message>
            <source>Show the sidebar</source>
            <translation>サイドバーを表示</translation>
        </message>
        <message>
            <source>Not available in this version yet.</source>
            <translation>このバージョンではまだ利用できません。</translation>
        </message>
        <message>
            <source>Workspace</source>
            <translation>ワークスペース</translation>
        </message>
        <message>
            <source>AI and live</source>
            <translation>インテリジェント・リアルタイム</translation>
        </message>
    </context>
</TS>
