<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Cloud account (sign in under "Settings → Account", or switch to Custom Model BYOK)</source>
            <translation>Veltora Cloud アカウント（「設定 → アカウント」でサインインするか、カスタムモデル BYOK に切り替えてください）</translation>
        </message>
        <message>
            <source>LLM translation model (please go to "Settings → Translation backend" to fill in the Base URL, model name and API Key)</source>
            <translation>LLM 翻訳モデル（「設定 → 翻訳バックエンド」で Base URL、モデル名、API Key を入力してください）</translation>
        </message>
        <message>
            <source>The content is already %1$@ and the original text is retained.</source>
            <translation>この内容はすでに%1$@のため、原文のままにしました。</translation>
        </message>
        <message>
            <source>The translation cache file cannot be read: %1$@</source>
            <translation>翻訳キャッシュファイルを読み込めません：%1$@</translation>
        </message>
        <message>
            <source>The translation cache file is not in the expected format: %1$@</source>
            <translation>翻訳キャッシュファイルの形式が正しくありません：%1$@</translation>
        </message>
        <message>
            <source>The translation cache could not be saved: %1$@</source>
            <translation>翻訳キャッシュを保存できませんでした：%1$@</translation>
        </message>
        <message>
            <source>The number of translations does not match and is not written to the cache.</source>
            <translation>翻訳の数が一致しないため、キャッシュに書き込みませんでした。</translation>
        </message>
        <message>
            <source>The number of translations does not match the texts sent.</source>
            <translation>翻訳の数が送信したテキストの数と一致しません。</translation>
        </message>
    </context>
</TS>
