<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>The original could not be kept for a rollback (%1$@); the document was not changed.</source>
            <translation>ロールバック用に元のファイルを保存できませんでした（%1$@）。ドキュメントは変更されていません。</translation>
        </message>
        <message>
            <source>cannot create the private folder</source>
            <translation>プライベートフォルダを作成できません</translation>
        </message>
    </context>
</TS>
