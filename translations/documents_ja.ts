<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Failed to read document content (%1$@)</source>
            <translation>ドキュメントの内容を読み込めませんでした（%1$@）</translation>
        </message>
        <message>
            <source>The file is not a readable Office package (%1$@).</source>
            <translation>このファイルは読み込める Office パッケージではありません（%1$@）。</translation>
        </message>
        <message>
            <source>The package entry "%1$@" has a name that points outside the package.</source>
            <translation>パッケージ内の項目「%1$@」の名前はパッケージの外を指しています。</translation>
        </message>
        <message>
            <source>The package entry "%1$@" is a symbolic link.</source>
            <translation>パッケージ内の項目「%1$@」はシンボリックリンクです。</translation>
        </message>
        <message>
            <source>The package entry "%1$@" is neither a file nor a folder.</source>
            <translation>パッケージ内の項目「%1$@」はファイルでもフォルダでもありません。</translation>
        </message>
        <message>
            <source>The package entry "%1$@" is encrypted.</source>
            <translation>パッケージ内の項目「%1$@」は暗号化されています。</translation>
        </message>
        <message>
            <source>The package has no member "%1$@".</source>
            <translation>パッケージにメンバー「%1$@」がありません。</translation>
        </message>
        <message>
            <source>The package member "%1$@" is too large to read.</source>
            <translation>パッケージのメンバー「%1$@」は大きすぎて読み込めません。</translation>
        </message>
        <message>
            <source>The package member "%1$@" is damaged (%2$@).</source>
            <translation>パッケージのメンバー「%1$@」は破損しています（%2$@）。</translation>
        </message>
        <message>
            <source>Reading Office documents is not installed</source>
            <translation>Office ドキュメントの読み込み機能がインストールされていません</translation>
        </message>
        <message>
            <source>Reading PDF documents is not installed</source>
            <translation>PDF ドキュメントの読み込み機能がインストールされていません</translation>
        </message>
    </context>
</TS>
