<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ has not been configured yet, please fill it in "Settings".</source>
            <translation>%1$@ はまだ設定されていません。「設定」で入力してください。</translation>
        </message>
        <message>
            <source>Request failed (HTTP %1$@): %2$@</source>
            <translation>リクエストに失敗しました（HTTP %1$@）：%2$@</translation>
        </message>
        <message>
            <source>The returned content cannot be parsed: %1$@</source>
            <translation>返された内容を解析できません：%1$@</translation>
        </message>
        <message>
            <source>All translation backends failed:
</source>
            <translation>すべての翻訳バックエンドが失敗しました：
</translation>
        </message>
    </context>
</TS>
