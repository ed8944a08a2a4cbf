<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Incorrect email or password.</source>
            <translation>メールアドレスまたはパスワードが正しくありません。</translation>
        </message>
        <message>
            <source>Unable to sign in. You can also sign in in your browser.</source>
            <translation>サインインできません。ブラウザでサインインすることもできます。</translation>
        </message>
        <message>
            <source>Sign in to Veltora Pro</source>
            <translation>Veltora Pro にサインイン</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>パスワード</translation>
        </message>
        <message>
            <source>Forgot password?</source>
            <translation>パスワードをお忘れですか？</translation>
        </message>
        <message>
            <source>Open browser</source>
            <translation>ブラウザを開く</translation>
        </message>
        <message>
            <source>Create account</source>
            <translation>アカウントを作成</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>サインイン</translation>
        </message>
        <message>
            <source>Syncing…</source>
            <translation>同期中…</translation>
        </message>
    </context>
</TS>
