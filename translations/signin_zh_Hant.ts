<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Incorrect email or password.</source>
            <translation>電子郵件或密碼不正確。</translation>
        </message>
        <message>
            <source>Unable to sign in. You can also sign in in your browser.</source>
            <translation>無法登入。你也可以在瀏覽器中登入。</translation>
        </message>
        <message>
            <source>Sign in to Veltora Pro</source>
            <translation>登入 Veltora Pro</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>密碼</translation>
        </message>
        <message>
            <source>Forgot password?</source>
            <translation>忘記密碼？</translation>
        </message>
        <message>
            <source>Open browser</source>
            <translation>打開瀏覽器</translation>
        </message>
        <message>
            <source>Create account</source>
            <translation>建立帳號</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>登入</translation>
        </message>
        <message>
            <source>Syncing…</source>
            <translation>正在同步…</translation>
        </message>
    </context>
</TS>
