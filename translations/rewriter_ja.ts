<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Format-preserving translation .%1$@ is not supported yet.</source>
            <translation>書式を保持した翻訳は .%1$@ にはまだ対応していません。</translation>
        </message>
        <message>
            <source>Failed to repack document: %1$@</source>
            <translation>ドキュメントを再パッケージできませんでした：%1$@</translation>
        </message>
        <message>
            <source>The file "%1$@" could not be read or written (%2$@).</source>
            <translation>ファイル「%1$@」を読み書きできませんでした（%2$@）。</translation>
        </message>
        <message>
            <source>not UTF-8 text</source>
            <translation>UTF-8 テキストではありません</translation>
        </message>
        <message>
            <source>Rollback text does not match document</source>
            <translation>ロールバック用のテキストがドキュメントと一致しません</translation>
        </message>
        <message>
            <source>The engine gave the Chinese text back untranslated.</source>
            <translation>翻訳エンジンは中国語のテキストを翻訳せずにそのまま返しました。</translation>
        </message>
    </context>
</TS>
