<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>The translation service missed some paragraphs, please try again; the original text was not considered as the translation.</source>
            <translation>翻訳サービスが一部の段落を返しませんでした。もう一度お試しください。原文を訳文として扱うことはありません。</translation>
        </message>
        <message>
            <source>LLM Base URL is illegal</source>
            <translation>LLM のベース URL が不正です</translation>
        </message>
        <message>
            <source>Veltora Cloud session expired or this Mac was removed. Open Settings → Account to sign in again.</source>
            <translation>Veltora Cloud のセッションが期限切れか、このデバイスが削除されました。「設定 → アカウント」を開いてもう一度サインインしてください。</translation>
        </message>
        <message>
            <source>Veltora Cloud quota exhausted or current plan has no cloud quota. Upgrade, redeem a code in Account, or switch to Custom Model (BYOK).</source>
            <translation>Veltora Cloud の利用枠を使い切ったか、現在のプランにクラウド利用枠がありません。アップグレードするか、「アカウント」でコードを引き換えるか、カスタムモデル（BYOK）に切り替えてください。</translation>
        </message>
        <message>
            <source>Veltora Cloud access is suspended for this account. Open Settings → Account or switch to Custom Model (BYOK).</source>
            <translation>このアカウントの Veltora Cloud へのアクセスは停止されています。「設定 → アカウント」を開くか、カスタムモデル（BYOK）に切り替えてください。</translation>
        </message>
        <message>
            <source>The current model or interface does not support image understanding. You can change the model that supports vision and try again.
%1$@</source>
            <translation>現在のモデルまたはインターフェースは画像の理解に対応していません。画像に対応したモデルに切り替えてもう一度お試しください。
%1$@</translation>
        </message>
        <message>
            <source>LLM (OpenAI compatible)</source>
            <translation>LLM（OpenAI 互換）</translation>
        </message>
        <message>
            <source>Only local mode is turned on; AI enhancement needs to be turned off to use the configured model.</source>
            <translation>ローカルのみモードがオンです。設定したモデルを使うには AI 拡張をオフにする必要があります。</translation>
        </message>
        <message>
            <source>LLM model name</source>
            <translation>LLM モデル名</translation>
        </message>
        <message>
            <source>Block %1$@/%2$@</source>
            <translation>ブロック %1$@/%2$@</translation>
        </message>
        <message>
            <source>Non-HTTP response</source>
            <translation>HTTP 以外の応答</translation>
        </message>
        <message>
            <source>The data couldn't be read because it isn't in the correct format.</source>
            <translation>データの形式が正しくないため、読み込めませんでした。</translation>
        </message>
        <message>
            <source>The request timed out.</source>
            <translation>リクエストがタイムアウトしました。</translation>
        </message>
        <message>
            <source>The translation service returned an answer that is not valid JSON.</source>
            <translation>翻訳サービスが有効な JSON ではない応答を返しました。</translation>
        </message>
    </context>
</TS>
