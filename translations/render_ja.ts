<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Could not write %1$@: %2$@</source>
            <translation>%1$@ に書き込めませんでした: %2$@</translation>
        </message>
        <message>
            <source>Nothing was drawn.</source>
            <translation>何も描画されませんでした。</translation>
        </message>
        <message>
            <source>The workbench pane “%1$@” has no view in this build.</source>
            <translation>ワークベンチのペイン「%1$@」には、このビルドで表示できるビューがありません。</translation>
        </message>
    </context>
</TS>
