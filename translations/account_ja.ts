<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Cloud can't be reached right now: %1$@</source>
            <translation>現在 Veltora Cloud に接続できません：%1$@</translation>
        </message>
        <message>
            <source>Your Veltora Cloud session has ended. Please sign in again.</source>
            <translation>Veltora Cloud のセッションが終了しました。もう一度サインインしてください。</translation>
        </message>
        <message>
            <source>You have used up this month's Veltora Cloud character quota.</source>
            <translation>今月の Veltora Cloud の文字数枠を使い切りました。</translation>
        </message>
        <message>
            <source>Your Veltora Cloud account is currently suspended. Contact support or switch to Custom Model (BYOK).</source>
            <translation>お使いの Veltora Cloud アカウントは現在停止されています。サポートに問い合わせるか、カスタムモデル（BYOK）に切り替えてください。</translation>
        </message>
    </context>
</TS>
