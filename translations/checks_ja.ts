<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>(Run from a terminal: these answers come from the desktop session's settings, which apply to the app as well.)</source>
            <translation>（ターミナルから実行：これらの結果はデスクトップセッションの設定によるもので、アプリにも同じく適用されます。）</translation>
        </message>
        <message>
            <source>Offline translation</source>
            <translation>オフライン翻訳</translation>
        </message>
        <message>
            <source>%1$@ is not installed</source>
            <translation>%1$@ がインストールされていません</translation>
        </message>
        <message>
            <source>%1$@, or use the DeepL or LLM backend for this pair.</source>
            <translation>%1$@。または、この言語ペアには DeepL か LLM のバックエンドを使用してください。</translation>
        </message>
        <message>
            <source>Install the pair's language data, or use the DeepL or LLM backend for this pair.</source>
            <translation>この言語ペアの言語データをインストールするか、DeepL か LLM のバックエンドを使用してください。</translation>
        </message>
        <message>
            <source>%1$@ has no language data for this pair on this system; use the DeepL or LLM backend for it.</source>
            <translation>このシステムの %1$@ にはこの言語ペアの言語データがありません。DeepL か LLM のバックエンドを使用してください。</translation>
        </message>
        <message>
            <source>English → Simplified Chinese: %1$@. %2$@</source>
            <translation>英語 → 簡体字中国語：%1$@。%2$@</translation>
        </message>
        <message>
            <source>Language detection</source>
            <translation>言語検出</translation>
        </message>
        <message>
            <source>Chinese, English, and Japanese detected correctly</source>
            <translation>中国語・英語・日本語を正しく検出しました</translation>
        </message>
        <message>
            <source>Incorrect detections: %1$@</source>
            <translation>誤検出：%1$@</translation>
        </message>
        <message>
            <source>Chunker</source>
            <translation>チャンク分割</translation>
        </message>
        <message>
            <source>Content was lost while splitting into chunks</source>
            <translation>チャンクへの分割中に内容が失われました</translation>
        </message>
        <message>
            <source>Rejoined item count does not match: %1$@/%2$@</source>
            <translation>再結合後の項目数が一致しません：%1$@/%2$@</translation>
        </message>
        <message>
            <source>%1$@ blocks → %2$@ lines → %3$@ requests; rejoined correctly</source>
            <translation>%1$@ ブロック → %2$@ 行 → %3$@ リクエスト。正しく再結合されました</translation>
        </message>
        <message>
            <source>LLM numbered-response parser</source>
            <translation>LLM 番号付き応答パーサー</translation>
        </message>
        <message>
            <source>Input “%1$@” parsed as %2$@</source>
            <translation>入力「%1$@」の解析結果：%2$@</translation>
        </message>
        <message>
            <source>All four common response formats parsed correctly</source>
            <translation>よくある 4 種類の応答形式をすべて正しく解析しました</translation>
        </message>
        <message>
            <source>Frontmost app detection</source>
            <translation>最前面のアプリの検出</translation>
        </message>
        <message>
            <source>Could not identify the frontmost app</source>
            <translation>最前面のアプリを特定できませんでした</translation>
        </message>
        <message>
            <source>; browser scripting available (%1$@)</source>
            <translation>。ブラウザのスクリプトを使用できます（%1$@）</translation>
        </message>
        <message>
            <source>; using Accessibility/OCR</source>
            <translation>。アクセシビリティ/OCR を使用します</translation>
        </message>
        <message>
            <source>Granted</source>
            <translation>許可済み</translation>
        </message>
        <message>
            <source>Not granted (Accessibility capture unavailable)</source>
            <translation>未許可（アクセシビリティでの取得は使用できません）</translation>
        </message>
        <message>
            <source>Accessibility permission</source>
            <translation>アクセシビリティの権限</translation>
        </message>
        <message>
            <source>Not granted (OCR unavailable)</source>
            <translation>未許可（OCR は使用できません）</translation>
        </message>
        <message>
            <source>Screen recording permission</source>
            <translation>画面収録の権限</translation>
        </message>
        <message>
            <source>Language catalog entry is missing</source>
            <translation>言語カタログの項目がありません</translation>
        </message>
        <message>
            <source>Offline translation check failed: %1$@</source>
            <translation>オフライン翻訳の確認に失敗しました：%1$@</translation>
        </message>
        <message>
            <source>Translation returned no text</source>
            <translation>翻訳結果のテキストがありません</translation>
        </message>
        <message>
            <source>English → Simplified Chinese: %1$@</source>
            <translation>英語 → 簡体字中国語：%1$@</translation>
        </message>
        <message>
            <source>Veltora Pro self-test report</source>
            <translation>Veltora Pro セルフテストレポート</translation>
        </message>
        <message>
            <source>All checks passed</source>
            <translation>すべてのチェックに合格しました</translation>
        </message>
        <message>
            <source>%1$@ checks failed</source>
            <translation>%1$@ 件のチェックに失敗しました</translation>
        </message>
        <message>
            <source>PASS</source>
            <translation>合格</translation>
        </message>
        <message>
            <source>FAIL</source>
            <translation>失敗</translation>
        </message>
        <message>
            <source>%1$@ not available on this system</source>
            <translation>%1$@ 件はこのシステムでは利用できません</translation>
        </message>
        <message>
            <source>N/A</source>
            <translation>利用不可</translation>
        </message>
    </context>
</TS>
