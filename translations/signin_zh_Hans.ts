<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Incorrect email or password.</source>
            <translation>电子邮件或密码不正确。</translation>
        </message>
        <message>
            <source>Unable to sign in. You can also sign in in your browser.</source>
            <translation>无法登录。你也可以在浏览器中登录。</translation>
        </message>
        <message>
            <source>Sign in to Veltora Pro</source>
            <translation>登录 Veltora Pro</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>密码</translation>
        </message>
        <message>
            <source>Forgot password?</source>
            <translation>忘记密码？</translation>
        </message>
        <message>
            <source>Open browser</source>
            <translation>打开浏览器</translation>
        </message>
        <message>
            <source>Create account</source>
            <translation>创建账户</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>登录</translation>
        </message>
        <message>
            <source>Syncing…</source>
            <translation>正在同步…</translation>
        </message>
    </context>
</TS>
