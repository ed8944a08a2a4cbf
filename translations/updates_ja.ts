<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Updates are unavailable in this build.</source>
            <translation>このビルドではアップデートを利用できません。</translation>
        </message>
        <message>
            <source>Unable to check for updates right now.</source>
            <translation>現在アップデートを確認できません。</translation>
        </message>
        <message>
            <source>Veltora Pro v%1$@ is available</source>
            <translation>Veltora Pro v%1$@ が利用可能です</translation>
        </message>
        <message>
            <source>A new version is ready to download.</source>
            <translation>新しいバージョンをダウンロードできます。</translation>
        </message>
        <message>
            <source>Download</source>
            <translation>ダウンロード</translation>
        </message>
        <message>
            <source>Later</source>
            <translation>あとで</translation>
        </message>
        <message>
            <source>Skip this version</source>
            <translation>このバージョンをスキップ</translation>
        </message>
    </context>
</TS>
